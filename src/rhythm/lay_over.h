#pragma once
// Patch records: a patch names only the members it changes, each as an optional. Setters lay
// the given members over the record one level deep.

#include <optional>

template <typename T>
void layOver(T& member, const std::optional<T>& given)
{
    if (given)
        member = *given;
}
