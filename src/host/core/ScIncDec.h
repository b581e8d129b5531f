// A scoped counter guard: one more for as long as the guard lives, restored on every way out (an
// exception included). Re-entrancy and nesting depths are counted with it.
#pragma once

namespace orvcore::utility {

template <typename Count> class ScIncDec {
public:
    explicit ScIncDec(Count& count)
        : count_(count) {
        ++count_;
    }
    ~ScIncDec() { --count_; }
    ScIncDec(ScIncDec const&) = delete;
    ScIncDec& operator=(ScIncDec const&) = delete;

private:
    Count& count_;
};

} // namespace orvcore::utility
