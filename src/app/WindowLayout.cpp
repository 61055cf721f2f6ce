// Where the window's controls stand: Qt layouts, so that every control is as
// large as its text needs in any font, and the window's least size is what
// its contents need. The canvas column and the code column share the width;
// the options of the chosen format stand below them.
#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QSlider>
#include <QSpinBox>

#include "app/ArrayMenuButton.h"
#include "app/FramePreview.h"
#include "app/MainWindow.h"
#include "codec/OutputLayout.h"

namespace dw {

namespace {

// A row of widgets and captions ("text" or a widget), left to right.
QHBoxLayout* Row(std::initializer_list<QWidget*> widgets) {
    auto* row = new QHBoxLayout;
    for (QWidget* widget : widgets) row->addWidget(widget);
    return row;
}

QLabel* Caption(const char* text, QWidget* buddy, QWidget* parent) {
    auto* label = new QLabel(QString::fromLatin1(text), parent);
    label->setBuddy(buddy);
    return label;
}

}  // namespace

void MainWindow::createLayout() {
    auto* buttons = new QGridLayout;
    buttons->addWidget(LoadButton, 0, 0);
    buttons->addWidget(PasteButton, 0, 1);
    buttons->addWidget(CopyCodeButton, 1, 0);
    buttons->addWidget(SaveHeaderButton, 1, 1);
    QHBoxLayout* zoom = Row({ZoomSlider, ZoomLabel});
    zoom->addStretch(1);
    zoom->addWidget(InvertCheck);
    // The play preview beside the canvas, the frames' strip under it.
    auto* canvasRow = new QHBoxLayout;
    canvasRow->addWidget(CanvasScroll, 1);
    canvasRow->addWidget(PlayPreview);
    auto* canvasColumn = new QVBoxLayout;
    canvasColumn->addLayout(buttons);
    canvasColumn->addLayout(canvasRow, 1);
    canvasColumn->addWidget(FrameStripRow);
    canvasColumn->addLayout(zoom);

    auto* format = new QGridLayout(OutputFormatGroup);
    format->addWidget(FormatCombo, 0, 0, 1, 2);
    format->addWidget(BinOption, 1, 0);
    format->addWidget(HexOption, 1, 1);
    auto* table = new QVBoxLayout(TableOptionsGroup);
    table->addWidget(SizeCheck);
    table->addWidget(WrapCheck);
    QHBoxLayout* groups = Row({OutputFormatGroup, TableOptionsGroup});
    groups->addStretch(1);
    // Below the groups rather than beside them: a narrow screen keeps the code column.
    QHBoxLayout* preferences = Row({SavePrefsButton, LoadPrefsButton});
    preferences->addStretch(1);
    // Reading code back, in the two ways: with the settings shown, or every way it fits.
    QHBoxLayout* reading = Row({ParseButton, ArrayList, GuessButton});
    reading->addStretch(1);
    QHBoxLayout* definition = Row({DefinitionLabel, DefinitionBox, GoButton});
    definition->setStretch(1, 1);
    auto* codeColumn = new QVBoxLayout;
    codeColumn->addLayout(definition);
    codeColumn->addLayout(groups);
    codeColumn->addLayout(preferences);
    codeColumn->addLayout(reading);
    codeColumn->addWidget(CodeBox, 1);

    auto* columns = new QHBoxLayout;
    columns->addLayout(canvasColumn, 1);
    columns->addLayout(codeColumn, 1);

    // Frames for every format; the mask and compression where the format has them.
    MaskCaption = Caption("Mas&k", MaskCombo, FrameOptions);
    QHBoxLayout* sprite = Row({Caption("F&rame", FrameWidthSpin, FrameOptions), FrameWidthSpin,
                               new QLabel(QStringLiteral("x"), FrameOptions), FrameHeightSpin,
                               Caption("spacing", SpacingSpin, FrameOptions), SpacingSpin, MaskCaption, MaskCombo,
                               CompressCheck, ConstantsCheck});
    sprite->setContentsMargins(0, 0, 0, 0);
    sprite->addStretch(1);
    FrameOptions->setLayout(sprite);
    QHBoxLayout* custom =
        Row({Caption("C&ustom", CustomBytesCombo, CustomOptions), CustomBytesCombo, CustomBitCombo, CustomOneCombo});
    custom->setContentsMargins(0, 0, 0, 0);
    CustomOptions->setLayout(custom);
    QHBoxLayout* screen = Row({Caption("Scree&n", ScreenCombo, ScreenOptions), ScreenCombo});
    screen->setContentsMargins(0, 0, 0, 0);
    ScreenOptions->setLayout(screen);
    QHBoxLayout* parseSize = Row({Caption("Size of code without header:", ParseWidthSpin, Body), ParseWidthSpin,
                                  new QLabel(QStringLiteral("/"), Body), ParseHeightSpin});
    parseSize->addStretch(1);
    parseSize->addWidget(SaveXbmButton);
    QHBoxLayout* display = Row({CustomOptions, ScreenOptions});
    display->addStretch(1);

    auto* body = new QVBoxLayout(Body);
    body->addLayout(columns, 1);
    body->addWidget(FrameOptions);
    body->addLayout(parseSize);
    body->addLayout(display);
    body->addWidget(StatusLabel);
    connect(FormatCombo, &QComboBox::currentIndexChanged, this, [this] { showOptionsThatApply(); });
    showOptionsThatApply();
}

void MainWindow::showOptionsThatApply() {
    const OutputLayout& layout = LayoutOf(StoredFormat(storedFormatIndex()));
    MaskCaption->setVisible(layout.sprites);
    MaskCombo->setVisible(layout.sprites);
    CompressCheck->setVisible(layout.compresses());
    CustomOptions->setVisible(layout.switchesFromUser);
    ScreenOptions->setVisible(layout.outlines == ScreenOutlines::ChosenScreen);
}

}  // namespace dw
