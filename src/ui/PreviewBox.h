#pragma once
// One of the conversion dialog's previews: a framed box that grows with the
// dialog and shows a part of its picture at a zoom the dialog chooses, so
// that both previews show the same part alike.
#include <QFrame>
#include <QImage>

namespace dw {

// The zoom and the part of a width x height picture a box of `room` inside
// pixels shows: the largest whole zoom at which the whole picture fits, else
// at 1 the centred part that fits.
struct PreviewView {
    int zoom = 1;
    QRect area;
    bool operator==(const PreviewView&) const = default;
};
PreviewView ChoosePreviewView(QSize picture, QSize room);

class PreviewBox : public QFrame {
    Q_OBJECT
public:
    explicit PreviewBox(QWidget* parent = nullptr);

    // The picture at its own size, and the room it would like on screen.
    void setPicture(const QImage& picture, QSize preferred);
    void setView(const PreviewView& view);
    const QImage& picture() const { return m_picture; }
    const PreviewView& view() const { return m_view; }
    // What the box draws: the view's part of the picture, zoomed.
    const QImage& shown() const { return m_shown; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    void resized();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void makeShown();

    QImage m_picture;
    QSize m_preferred;
    PreviewView m_view;
    QImage m_shown;
};

}  // namespace dw
