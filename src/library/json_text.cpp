#include "library/json_text.h"

#include <cctype>
#include <string_view>

namespace {

// True when brackets and braces outside strings nest deeper than `limit`. Checked before
// parsing, so a hostile file cannot make the reader build millions of nested values.
bool nestsDeeperThan(std::string_view text, int limit)
{
    int depth = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\') ++i;
            else if (c == '"') inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > limit) return true;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return false;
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

std::variant<Json, JsonError> parseJson(const std::string& text)
{
    if (nestsDeeperThan(text, kMaxJsonDepth))
        return JsonError{"The text nests lists and objects more than " + std::to_string(kMaxJsonDepth) + " levels deep.",
                         true};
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
