#pragma once
// A fresh folder under /tmp for one test, removed with everything in it afterwards.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string_view>

namespace tarvel::editor {

class TempFolder {
  public:
    TempFolder() {
        char name[] = "/tmp/tarvel-editor-XXXXXX";
        if (::mkdtemp(name) == nullptr) {
            ADD_FAILURE() << "no temporary folder";
        }
        path = name;
    }
    ~TempFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    // Writes a file of these bytes into the folder.
    std::filesystem::path write(const std::string& name, std::string_view bytes) const {
        std::ofstream(path / name, std::ios::binary) << bytes;
        return path / name;
    }

    std::filesystem::path path;
};

} // namespace tarvel::editor
