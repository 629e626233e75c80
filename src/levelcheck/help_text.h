#pragma once
// The checker's --help text: its options, its search and its exit statuses.

#include <string_view>

namespace tarvel::levelcheck {

std::string_view helpText();

} // namespace tarvel::levelcheck
