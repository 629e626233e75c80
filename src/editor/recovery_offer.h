#pragma once
// The question at the start when unsaved changes were kept (recovery.h): the newest kept level
// offered back.

#include "editor/model/recovery.h"

#include <memory>

namespace tarvel::editor {

// The newest kept level as a document, when the author wants it back (it then leaves the
// folder); null when there is none, it is declined or put off, or cannot be read (said in a
// message). Discarding removes it.
std::unique_ptr<EditorDocument>
offerRecovery(const std::filesystem::path& folder = recoveryFolder());

} // namespace tarvel::editor
