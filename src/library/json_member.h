#pragma once
// One member of a stored record: written with whole numbers as integers, read by laying it over
// the record's default, where a member of the wrong type counts as missing.

#include "library/json_text.h"

#include <cmath>
#include <cstdint>
#include <string>
#include <type_traits>

// Whole numbers as integers (120, not 120.0); others as the shortest text that reads back the same.
inline Json jsonNumber(double x)
{
    constexpr double exactInteger = 9007199254740992.0; // 2^53
    if (std::isfinite(x) && x == std::floor(x) && std::abs(x) <= exactInteger)
        return static_cast<std::int64_t>(x);
    return x;
}

template <class T>
void takeMember(const Json& json, const char* key, T& field)
{
    const auto found = json.find(key);
    if (found == json.end())
        return;
    if constexpr (std::is_same_v<T, bool>) {
        if (found->is_boolean())
            field = found->get<bool>();
    } else if constexpr (std::is_same_v<T, std::string>) {
        if (found->is_string())
            field = found->get<std::string>();
    } else if constexpr (std::is_same_v<T, int>) {
        if (found->is_number_integer())
            field = found->get<int>();
    } else {
        if (found->is_number())
            field = found->get<double>();
    }
}
