#pragma once
// What Qt's readers say while a picture is decoded ("libpng warning: ...")
// belongs with that picture's own lines on standard error. A worker thread
// keeps the messages of its picture; the thread that reports them hands them
// to Qt's handler when the picture's turn comes, as if it had decoded it.
#include <QByteArray>
#include <QString>
#include <QtGlobal>
#include <vector>

namespace dw::cli {

struct QtMessage {
    QtMsgType type = QtDebugMsg;
    QByteArray category;  // null when the message had none
    QString text;
};
using QtMessages = std::vector<QtMessage>;

// Installs the handler that keeps messages for the threads collecting them
// and passes on everyone else's at once; puts the previous one back at its
// end. Make and destroy it while no other thread sends Qt messages.
class DeferredQtMessages {
public:
    DeferredQtMessages();
    ~DeferredQtMessages();
    DeferredQtMessages(const DeferredQtMessages&) = delete;
    DeferredQtMessages& operator=(const DeferredQtMessages&) = delete;

    // What a thread says while one lives is kept, not passed on (a fatal
    // message excepted).
    class Collect {
    public:
        Collect();
        ~Collect();
        Collect(const Collect&) = delete;
        Collect& operator=(const Collect&) = delete;
        QtMessages take();

    private:
        QtMessages m_messages;
        QtMessages* m_outer;
    };

    // Hands kept messages to the handler that was there before.
    void pass(const QtMessages& messages) const;
};

}  // namespace dw::cli
