#include "platform/folder_listing.h"

#include "common/utf8.h"

#include <algorithm>
#include <system_error>

namespace tarvel {

namespace {

// Names are UTF-8; "?" takes one character, and a byte that starts no valid sequence counts as
// a character of its own.
std::size_t nextCharacter(std::string_view text, std::size_t at) {
    return at + utf8::next(text, at).length;
}

} // namespace

bool matchesPattern(std::string_view name, std::string_view pattern) {
    // Greedy match with one backtrack point: the most recent "*" absorbs one more character
    // whenever the rest fails to match.
    std::size_t n = 0;
    std::size_t p = 0;
    std::size_t starP = std::string_view::npos;
    std::size_t starN = 0;
    while (n < name.size()) {
        if (p < pattern.size() && pattern[p] == '*') {
            starP = p++;
            starN = n;
        } else if (p < pattern.size() && pattern[p] == '?') {
            ++p;
            n = nextCharacter(name, n);
        } else if (p < pattern.size() && pattern[p] == name[n]) {
            ++p;
            ++n;
        } else if (starP != std::string_view::npos) {
            p = starP + 1;
            starN = nextCharacter(name, starN);
            n = starN;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*') {
        ++p;
    }
    return p == pattern.size();
}

std::vector<std::string> listFiles(const std::filesystem::path& folder, std::string_view pattern) {
    std::vector<std::string> names;
    std::error_code ec;
    std::filesystem::directory_iterator it(folder, ec);
    const std::filesystem::directory_iterator end;
    for (; !ec && it != end; it.increment(ec)) {
        std::string name = it->path().filename().string();
        if (name.empty() || name.front() == '.' || !matchesPattern(name, pattern)) {
            continue;
        }
        // is_regular_file follows symbolic links; a dangling link is no file.
        std::error_code typeError;
        if (!it->is_regular_file(typeError) || typeError) {
            continue;
        }
        names.push_back(std::move(name));
    }
    // std::string compares like memcmp: byte order, bytes taken as unsigned.
    std::sort(names.begin(), names.end());
    return names;
}

std::filesystem::path executableFolder() {
    std::error_code ec;
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec || exe.empty()) {
        std::filesystem::path here = std::filesystem::current_path(ec);
        return ec ? std::filesystem::path(".") : here;
    }
    return exe.parent_path();
}

} // namespace tarvel
