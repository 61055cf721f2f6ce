#pragma once
// A view that keeps what the session shows, for tests without a window. It
// starts as the window's controls do.
#include <QStringList>
#include <algorithm>
#include <vector>

#include "codec/Generator.h"
#include "session/SessionView.h"

namespace dw::test {

struct RecordingView : SessionView {
    Options controls;                                             // what the controls show
    int zoom = 2;                                                 // the zoom control's position
    QString zoomLabel;                                            // the last factor shown, as the label says it
    QString code = QStringLiteral("\n/* --resulting code-- */");  // LF line breaks
    int cursor = 0;                                               // where a paste inserts
    int selectedFrom = -1;                                        // the last selection
    int selectedTo = -1;
    QStringList statuses;                   // every status text, in order
    std::vector<std::size_t> playedFrames;  // every frame the play preview was told to show
    DrawingSurface surface{QSize(342, 518)};
    int canvasShown = 0;
    int canvasPaintedNow = 0;
    bool codeFocused = false;  // the code box has the focus
    int undone = 0;
    int redone = 0;
    bool closed = false;
    std::vector<ArrayChoice> arrays;  // the list of the code's arrays last shown
    int currentArray = -1;

    Options options() const override { return controls; }
    void showOptions(const Options& options) override { controls = options; }
    // The window's slider runs from 1 to 4.
    int zoomPosition() const override { return zoom; }
    void showZoom(int factor) override {
        zoom = std::clamp(factor, 1, 4);
        zoomLabel = QStringLiteral("zoom x%1").arg(factor);
    }
    QString codeBoxText() const override { return code; }
    void showCode(const QString& crlfText) override {
        code = crlfText;
        code.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        cursor = 0;
    }
    void insertCode(const QString& text) override {
        QString lf = text;
        lf.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
        code.insert(cursor, lf);
        cursor += static_cast<int>(lf.size());
    }
    void selectCode(int from, int to) override {
        selectedFrom = from;
        selectedTo = to;
    }
    DrawingSurface& canvas() override { return surface; }
    QRect lastArea;  // the area of the last redraw in part
    void showCanvasArea(QRect area) override {
        ++canvasShown;
        lastArea = area;
    }
    void showCanvas(bool now) override {
        lastArea = {};
        ++canvasShown;
        if (now) ++canvasPaintedNow;
    }
    void showStatus(const QString& text) override { statuses << text; }
    void showPlayedFrame(std::size_t frame) override { playedFrames.push_back(frame); }
    void showArrays(const std::vector<ArrayChoice>& list, int current) override {
        arrays = list;
        currentArray = current;
    }
    bool codeHasFocus() const override { return codeFocused; }
    void undoCode() override { ++undone; }
    void redoCode() override { ++redone; }
    void closeView() override { closed = true; }

    QString status() const { return statuses.isEmpty() ? QString() : statuses.constLast(); }
    QString selectedText() const { return code.mid(selectedFrom, selectedTo - selectedFrom); }
    // The code as the generator writes it (CR LF line breaks).
    QString codeText() const {
        QString text = code;
        return text.replace(u'\n', QStringLiteral("\r\n"));
    }
};

}  // namespace dw::test
