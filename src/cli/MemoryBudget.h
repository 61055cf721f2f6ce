#pragma once
// The memory the pictures of a batch share while they are decoded and
// converted at once, whatever the number of threads: each work takes its
// share before it allocates, and gives it back when done.
#include <condition_variable>
#include <cstdint>
#include <mutex>

namespace dw::cli {

class MemoryBudget {
public:
    explicit MemoryBudget(std::uint64_t bytes) : m_capacity(bytes) {}
    MemoryBudget(const MemoryBudget&) = delete;
    MemoryBudget& operator=(const MemoryBudget&) = delete;

    // One work's share, given back when it ends.
    class Share {
    public:
        explicit Share(MemoryBudget& budget) : m_budget(budget) {}
        ~Share() { hold(0); }
        Share(const Share&) = delete;
        Share& operator=(const Share&) = delete;

        // Holds `bytes` in all from now on. Fewer than before gives the rest
        // back at once. More waits until they fit beside every other share,
        // or until no other share is at work (the others all waiting or
        // holding nothing): a share larger than the whole budget still goes
        // ahead, alone, and shares that grow in steps never wait for each
        // other for ever. Shares that already hold some go first, in the
        // order they asked, then new ones: a work under way ends before
        // another starts.
        void hold(std::uint64_t bytes) { m_budget.change(m_bytes, bytes); }
        std::uint64_t bytes() const { return m_bytes; }

    private:
        MemoryBudget& m_budget;
        std::uint64_t m_bytes = 0;
    };

private:
    void change(std::uint64_t& held, std::uint64_t wanted);

    std::mutex m_mutex;
    std::condition_variable m_changed;
    const std::uint64_t m_capacity;
    std::uint64_t m_held = 0;  // by all shares
    int m_atWork = 0;          // shares that hold some and are not waiting
    // Turns, first come first served: the next to give and the next to go,
    // for shares that grow and for new ones.
    struct Line {
        std::uint64_t next = 0;
        std::uint64_t served = 0;
        bool empty() const { return next == served; }
    };
    Line m_growing;
    Line m_new;
};

}  // namespace dw::cli
