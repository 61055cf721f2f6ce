/*
 * Sends Qt's messages through one process-wide handler that checks a thread-local pointer: a
 * thread with a live collector gets them appended to its list, and the rest go straight to the
 * handler saved at installation.
 */
#include "cli/DeferredQtMessages.h"

#include <utility>

namespace dw::cli {

namespace {

QtMessageHandler gPrevious = nullptr;
thread_local QtMessages* tCollecting = nullptr;

void Handle(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    // Qt ends the program after a fatal message, so a kept one would never be shown.
    if (tCollecting != nullptr && type != QtFatalMsg) {
        tCollecting->push_back({type, QByteArray(context.category), text});
        return;
    }
    gPrevious(type, context, text);
}

}  // namespace

DeferredQtMessages::DeferredQtMessages() { gPrevious = qInstallMessageHandler(Handle); }

DeferredQtMessages::~DeferredQtMessages() { qInstallMessageHandler(gPrevious); }

// Collectors nest: the outer list is remembered and restored, so they must end in reverse order on
// their own thread.
DeferredQtMessages::Collect::Collect() : m_outer(std::exchange(tCollecting, &m_messages)) {}

DeferredQtMessages::Collect::~Collect() { tCollecting = m_outer; }

QtMessages DeferredQtMessages::Collect::take() { return std::exchange(m_messages, {}); }

void DeferredQtMessages::pass(const QtMessages& messages) const {
    for (const QtMessage& message : messages) {
        // A message without a category keeps none (Qt's pattern tells the two apart).
        const char* category = message.category.isNull() ? nullptr : message.category.constData();
        const QMessageLogContext context(nullptr, 0, nullptr, category);
        gPrevious(message.type, context, message.text);
    }
}

}  // namespace dw::cli
