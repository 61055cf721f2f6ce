#pragma once
// The undo history of the bitmap shown: each step keeps the state it
// started from, named as Edit > Undo says it ("Undo Pencil").
#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "bitmap/PictureEntry.h"

namespace dw {

// What a step changes: the pictures shown and the FileList entry naming
// them (a paste or a conversion names them anew), with what the
// conversion applied, and the current frame (an undone step shows the
// frame it changed).
struct EditSnapshot {
    std::string fileList;
    ImageSlots imageSlots;
    std::string appliedSteps;
    std::size_t currentFrame = 0;
    bool operator==(const EditSnapshot&) const = default;
};

class EditHistory {
public:
    // The oldest steps beyond these are forgotten.
    static constexpr std::size_t kKeptSteps = 200;

    // A step named `name` has just been made from `before`, leaving
    // `frameAfter` the current frame; the steps undone before it can no
    // longer be redone.
    void record(std::string name, EditSnapshot before, std::size_t frameAfter);
    // The state to return to, given the state now (kept for redo); nothing
    // when there is no step to undo. Undone, a step shows the frame it
    // started on, redone the frame it left, wherever the user went between.
    std::optional<EditSnapshot> undo(EditSnapshot now);
    std::optional<EditSnapshot> redo(EditSnapshot now);
    // Empty when there is no such step.
    std::string undoName() const { return m_undo.empty() ? std::string() : m_undo.back().name; }
    std::string redoName() const { return m_redo.empty() ? std::string() : m_redo.back().name; }
    std::size_t undoSteps() const { return m_undo.size(); }
    std::size_t redoSteps() const { return m_redo.size(); }
    void clear();

    // The state now is the one on disk (opened or saved), or one nothing
    // would be lost of (a new blank bitmap).
    void markSaved() { m_savedState = m_currentState; }
    bool isModified() const { return m_currentState != m_savedState; }

private:
    struct Step {
        std::string name;
        EditSnapshot state;
        std::uint64_t stateId = 0;   // which state it is, told apart from any other
        std::size_t otherFrame = 0;  // the current frame on the step's other side
    };

    std::deque<Step> m_undo;   // oldest first
    std::vector<Step> m_redo;  // the next to redo last
    std::uint64_t m_currentState = 0;
    std::uint64_t m_savedState = 0;
    std::uint64_t m_lastState = 0;
};

}  // namespace dw
