#pragma once
// Looking a row of one of the tala tables up by its id.

#include <string_view>
#include <vector>

// The row whose `id` is `id`, or null when the table has none.
template <class Row>
const Row* findRow(const std::vector<Row>& table, std::string_view id)
{
    for (const Row& row : table)
        if (row.id == id)
            return &row;
    return nullptr;
}
