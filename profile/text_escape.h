// Text of names and file names as a JSON string or in XML: valid UTF-8
// (each byte that is not part of a valid sequence becomes '?') with the
// characters that the format reserves escaped.
#pragma once

#include <string>
#include <string_view>

std::string valid_utf8(std::string_view text);

// Quotes included.
std::string json_string(std::string_view text);

// For element text and attribute values.
std::string xml_text(std::string_view text);
