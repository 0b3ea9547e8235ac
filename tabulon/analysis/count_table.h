#pragma once
// The count tables of an analysis: 32-bit counts with two or three indexes, every index starting
// at 0 and running to its upper bound inclusive. A cell outside the bounds is never touched: an
// addition there is refused (false) and a read gives 0, so damaged data cannot write past a table.
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace tabulon {

template <std::size_t Rank>
class CountTable {
public:
    // A table of one cell (every upper bound 0), as left by a finished analysis.
    CountTable() { resize({}); }

    // Re-creates the table with these upper bounds and every cell 0. A negative bound is taken
    // as 0.
    void resize(std::array<int, Rank> upperBounds) {
        std::size_t cells = 1;
        for (std::size_t i = 0; i < Rank; ++i) {
            upper_[i] = upperBounds[i] < 0 ? 0 : upperBounds[i];
            cells *= static_cast<std::size_t>(upper_[i]) + 1;
        }
        cells_.assign(cells, 0);
    }
    // Shrinks the table to a single cell (upper bound 0 on every index).
    void shrink() { resize({}); }

    int upperBound(std::size_t dimension) const { return dimension < Rank ? upper_[dimension] : -1; }

    template <class... I>
        requires(sizeof...(I) == Rank)
    bool inBounds(I... index) const {
        const std::array<long long, Rank> ix{static_cast<long long>(index)...};
        for (std::size_t i = 0; i < Rank; ++i)
            if (ix[i] < 0 || ix[i] > upper_[i]) return false;
        return true;
    }

    // The cell's count; 0 outside the bounds.
    template <class... I>
        requires(sizeof...(I) == Rank)
    int32_t at(I... index) const {
        return inBounds(index...) ? cells_[offset({static_cast<long long>(index)...})] : 0;
    }

    // Adds 1 to the cell; false (and nothing changed) outside the bounds.
    template <class... I>
        requires(sizeof...(I) == Rank)
    bool add(I... index) {
        if (!inBounds(index...)) return false;
        ++cells_[offset({static_cast<long long>(index)...})];
        return true;
    }

    // The cell itself, for a pass that counts into a cell many times: null outside the bounds.
    // It stays valid until the table is re-created.
    template <class... I>
        requires(sizeof...(I) == Rank)
    int32_t* cell(I... index) {
        return inBounds(index...) ? &cells_[offset({static_cast<long long>(index)...})] : nullptr;
    }

    // Sum of every cell (tests and consistency checks).
    long long total() const {
        long long sum = 0;
        for (int32_t c : cells_) sum += c;
        return sum;
    }

private:
    std::size_t offset(const std::array<long long, Rank>& ix) const {
        std::size_t off = 0;
        for (std::size_t i = 0; i < Rank; ++i)
            off = off * (static_cast<std::size_t>(upper_[i]) + 1) + static_cast<std::size_t>(ix[i]);
        return off;
    }

    std::array<int, Rank> upper_{};
    std::vector<int32_t> cells_;
};

using CrossCounts = CountTable<3>;
using BaseCounts = CountTable<2>;

}  // namespace tabulon
