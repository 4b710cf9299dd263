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
            if (c == '\\') ++i;
            else if (c == '"') inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > maxDepth)
                return "The text nests lists and objects more than " + std::to_string(maxDepth) + " levels deep.";
            ++values;
        } else if (c == ']' || c == '}') {
            --depth;
        } else if (c == ',' && ++values > maxValues) {
            return "The text holds more than " + std::to_string(maxValues) + " values.";
        }
    }
    return std::nullopt;
}

// nlohmann's message without its "[json.exception.parse_error.101] " tag.
std::string readerMessage(const nlohmann::json::exception& error)
{
    std::string message = error.what();
    if (const auto end = message.find("] "); message.starts_with("[json.exception.") && end != std::string::npos)
        message.erase(0, end + 2);
    if (!message.empty()) message[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(message[0])));
    return message;
}

} // namespace

std::variant<Json, JsonError> parseJson(const std::string& text, std::size_t maxValues)
{
    if (auto reason = beyondLimits(text, kMaxJsonDepth, maxValues)) return JsonError{std::move(*reason), true};
    try {
        return Json::parse(text);
    } catch (const nlohmann::json::exception& error) {
        return JsonError{readerMessage(error)};
    }
}

std::string writeJson(const Json& json, int indent)
{
    return json.dump(indent, ' ', false, Json::error_handler_t::replace);
}
