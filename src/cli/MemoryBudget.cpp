#include "cli/MemoryBudget.h"

namespace dw::cli {

void MemoryBudget::change(std::uint64_t& held, std::uint64_t wanted) {
    std::unique_lock<std::mutex> lock(m_mutex);
    if (wanted <= held) {
        m_held -= held - wanted;
        if (held > 0 && wanted == 0) --m_atWork;
        held = wanted;
        m_changed.notify_all();
        return;
    }
    const std::uint64_t more = wanted - held;
    const bool growing = held > 0;
    Line& line = growing ? m_growing : m_new;
    const std::uint64_t turn = line.next++;
    if (growing) {
        --m_atWork;  // waiting now: the first in line may go ahead when no one works
        m_changed.notify_all();
    }
    m_changed.wait(lock, [&] {
        return turn == line.served && (growing || m_growing.empty()) && (m_held + more <= m_capacity || m_atWork == 0);
    });
    ++line.served;
    m_held += more;
    held = wanted;
    ++m_atWork;
    m_changed.notify_all();  // the next in line may fit too
}

}  // namespace dw::cli
