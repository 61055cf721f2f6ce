/*
 * Moves snapshots between an undo and a redo stack, exchanging the state now for the one handed
 * back, and numbers the states so that a return to the saved one is recognised.
 */
#include "session/EditHistory.h"

namespace dw {

void EditHistory::record(std::string name, EditSnapshot before, std::size_t frameAfter) {
    m_undo.push_back({std::move(name), std::move(before), m_currentState, frameAfter});
    if (m_undo.size() > kKeptSteps) m_undo.pop_front();
    m_redo.clear();
    // Numbers are not reused: with state 1 undone to 0, a new step makes 2, which a saved 1 cannot
    // match.
    m_currentState = ++m_lastState;
}

std::optional<EditSnapshot> EditHistory::undo(EditSnapshot now) {
    if (m_undo.empty()) return std::nullopt;
    Step step = std::move(m_undo.back());
    m_undo.pop_back();
    now.currentFrame = step.otherFrame;
    m_redo.push_back({step.name, std::move(now), m_currentState, step.state.currentFrame});
    m_currentState = step.stateId;
    return std::move(step.state);
}

std::optional<EditSnapshot> EditHistory::redo(EditSnapshot now) {
    if (m_redo.empty()) return std::nullopt;
    Step step = std::move(m_redo.back());
    m_redo.pop_back();
    now.currentFrame = step.otherFrame;
    m_undo.push_back({step.name, std::move(now), m_currentState, step.state.currentFrame});
    m_currentState = step.stateId;
    return std::move(step.state);
}

void EditHistory::clear() {
    m_undo.clear();
    m_redo.clear();
    // One new number for both, so the emptied history counts as unmodified.
    m_currentState = m_savedState = ++m_lastState;
}

}  // namespace dw
