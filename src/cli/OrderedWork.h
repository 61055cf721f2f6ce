#pragma once
// Items 0 to count - 1 worked out on several threads, a bounded distance
// ahead of the one thread that takes the results in item order. That thread
// works too while the item it waits for is still being worked out.
#include <condition_variable>
#include <cstddef>
#include <exception>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace dw::cli {

template <typename Result>
class OrderedWork {
public:
    // `helpers` threads besides the one that takes; with none, take() works
    // out each item itself, in turn.
    OrderedWork(std::size_t count, int helpers, std::function<Result(std::size_t)> work)
        : m_work(std::move(work)), m_slots(helpers > 0 ? count : 0) {
        if (helpers <= 0) return;
        // Far enough ahead that no thread waits for a slow item, near enough
        // that a long run holds only a few results at a time.
        m_ahead = static_cast<std::size_t>(helpers + 1) * kAheadPerThread;
        m_threads.reserve(static_cast<std::size_t>(helpers));
        for (int i = 0; i < helpers; ++i) m_threads.emplace_back([this] { serve(); });
    }

    ~OrderedWork() {
        {
            const std::lock_guard<std::mutex> lock(m_mutex);
            m_stopping = true;
        }
        m_room.notify_all();
        for (std::thread& thread : m_threads) thread.join();
    }

    OrderedWork(const OrderedWork&) = delete;
    OrderedWork& operator=(const OrderedWork&) = delete;

    // The result of item `index`; called for 0, 1, 2... in turn. What the
    // work threw is thrown here, in its item's turn.
    Result take(std::size_t index) {
        if (m_threads.empty()) return m_work(index);
        std::unique_lock<std::mutex> lock(m_mutex);
        Slot& slot = m_slots[index];
        while (!slot.done) {
            if (hasRoom()) {
                workOut(lock);
                continue;
            }
            m_waitingFor = index;
            // Only this thread makes room, so it waits for its item alone.
            m_ready.wait(lock, [&slot] { return slot.done; });
            m_waitingFor = kNobody;
        }
        m_taken = index + 1;
        Slot finished = std::move(slot);
        slot = Slot();
        lock.unlock();
        // One more item may be claimed now: waking every helper for it would
        // have them all fight for the lock, and the taker with them.
        m_room.notify_one();
        if (finished.failure) std::rethrow_exception(finished.failure);
        return *std::move(finished.result);
    }

private:
    static constexpr std::size_t kAheadPerThread = 16;
    static constexpr std::size_t kNobody = static_cast<std::size_t>(-1);

    struct Slot {
        bool done = false;
        std::optional<Result> result;
        std::exception_ptr failure;
    };

    // An item is left to claim within the distance allowed ahead.
    bool hasRoom() const { return m_next < m_slots.size() && m_next < m_taken + m_ahead; }

    // Claims the next item and works it out with the lock released.
    void workOut(std::unique_lock<std::mutex>& lock) {
        const std::size_t index = m_next++;
        lock.unlock();
        Slot slot;
        try {
            slot.result.emplace(m_work(index));
        } catch (...) {
            slot.failure = std::current_exception();
        }
        slot.done = true;
        lock.lock();
        m_slots[index] = std::move(slot);
        // Waking the taker for any other item would only put it back to sleep.
        if (m_waitingFor == index) m_ready.notify_one();
    }

    void serve() {
        std::unique_lock<std::mutex> lock(m_mutex);
        for (;;) {
            m_room.wait(lock, [this] { return m_stopping || m_next >= m_slots.size() || hasRoom(); });
            if (m_stopping || m_next >= m_slots.size()) return;
            workOut(lock);
        }
    }

    std::function<Result(std::size_t)> m_work;
    std::vector<Slot> m_slots;
    std::vector<std::thread> m_threads;
    std::size_t m_ahead = 0;

    std::mutex m_mutex;
    std::condition_variable m_ready;     // the awaited item is done
    std::condition_variable m_room;      // an item was taken, or the work ends
    std::size_t m_next = 0;              // the next item to work out
    std::size_t m_taken = 0;             // items taken so far
    std::size_t m_waitingFor = kNobody;  // the item take() waits for
    bool m_stopping = false;
};

}  // namespace dw::cli
