#include "library/json_text.h"

#include <cctype>
#include <optional>
#include <string_view>

namespace {

// Why the text is beyond the limits, or nothing. Checked before parsing, so that a hostile
// file cannot make the reader build millions of nested or tiny values.
std::optional<std::string> beyondLimits(std::string_view text, int maxDepth, std::size_t maxValues)
{
    int depth = 0;
    std::size_t values = 1;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > maxDepth)
                return "it nests lists and objects more than " + std::to_string(maxDepth) + " levels deep";
            ++values;
        } else if (c == ']' || c == '}') {
            --depth;
        } else if (c == ',' && ++values > maxValues) {
            return "it holds more than " + std::to_string(maxValues) + " values";
        }
    }
    return std::nullopt;
}

// Length of the UTF-8 sequence starting at text[i], or 0 when the bytes there are not one.
// `maximal` is how many bytes belong to the bad sequence when it is not.
std::size_t sequenceLength(std::string_view text, std::size_t i, std::size_t& maximal)
{
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = byte(i);
    maximal = 1;
    if (lead < 0x80)
        return 1;
    std::size_t length = 0;
    unsigned char lo = 0x80, hi = 0xBF; // the range of the second byte
    if (lead >= 0xC2 && lead <= 0xDF)
        length = 2;
    else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0)
            lo = 0xA0;
        if (lead == 0xED)
            hi = 0x9F; // no surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0)
            lo = 0x90;
        if (lead == 0xF4)
            hi = 0x8F; // nothing beyond U+10FFFF
    } else {
        return 0;
    }
    for (std::size_t k = 1; k < length; ++k) {
        if (i + k >= text.size())
            return 0;
        const unsigned char next = byte(i + k);
        if (k == 1 ? (next < lo || next > hi) : (next < 0x80 || next > 0xBF))
            return 0;
        maximal = k + 1;
    }
    return length;
}

// nlohmann's message without its "[json.exception.parse_error.101] " tag.
std::string readerMessage(const nlohmann::json::exception& error)
{
    std::string message = error.what();
    if (const auto end = message.find("] "); message.starts_with("[json.exception.") && end != std::string::npos)
        message.erase(0, end + 2);
    if (!message.empty())
        message[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(message[0])));
    return message;
}

} // namespace

std::string validUtf8(std::string text)
{
    std::size_t maximal = 0;
    std::size_t i = 0;
    while (i < text.size()) { // most texts are valid: nothing is copied for them
        const std::size_t length = sequenceLength(text, i, maximal);
        if (length == 0)
            break;
        i += length;
    }
    if (i == text.size())
        return text;
    std::string valid = text.substr(0, i);
    valid.reserve(text.size() + 16);
    while (i < text.size()) {
        const std::size_t length = sequenceLength(text, i, maximal);
        if (length == 0) {
            valid += "\xEF\xBF\xBD";
            i += maximal;
        } else {
            valid.append(text, i, length);
            i += length;
        }
    }
    return valid;
}

std::variant<Json, JsonError> parseJson(const std::string& text, std::size_t maxValues)
{
    if (auto reason = beyondLimits(text, kMaxJsonDepth, maxValues))
        return JsonError{std::move(*reason), true};
    try {
        return Json::parse(validUtf8(text));
    } catch (const nlohmann::json::exception& error) {
        return JsonError{readerMessage(error)};
    }
}

std::string writeJson(const Json& json, int indent)
{
    return json.dump(indent, ' ', false, Json::error_handler_t::replace);
}
