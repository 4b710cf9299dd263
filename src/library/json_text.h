#pragma once
// Reading and writing JSON text from outside. Reading never throws: a text that is not JSON,
// or that nests deeper than any record of ours, gives a description in words instead. Bytes
// that are not UTF-8 are read as U+FFFD, so one damaged byte costs one character, not the text.

#include <cstddef>
#include <limits>
#include <string>
#include <variant>

#include <nlohmann/json.hpp>

using Json = nlohmann::ordered_json;

// Deeper than any record we write (a beat's accents sit eight levels down in a song file).
constexpr int kMaxJsonDepth = 64;

// `text` with every byte sequence that is not UTF-8 replaced by U+FFFD, as text readers do
// (one replacement per maximal bad subsequence).
std::string validUtf8(std::string text);

struct JsonError {
    std::string message;       // where and why the reader stopped; beyond the limits, which
                               // limit, as a clause ("it holds more than 100 values")
    bool beyondLimits = false; // perhaps valid JSON, but nested too deep or with too many values
};

// `maxValues` bounds the number of values (list elements and object members) the text may hold,
// so that the memory the reader needs stays in proportion to what a caller expects.
std::variant<Json, JsonError> parseJson(const std::string& text,
                                        std::size_t maxValues = std::numeric_limits<std::size_t>::max());

// Compact text without any blank, or (indent > 0) one line per member and element. Text that
// is not UTF-8 is written with replacement characters rather than failing.
std::string writeJson(const Json& json, int indent = -1);
