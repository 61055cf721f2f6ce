// The one way from a decoded picture to an entry: its failures with their
// reasons, the fit of a large picture, the prompt, an animation's frames,
// the mask shaped as the picture and the frames of the grid.
#include <QTest>

#include "picture/EntryFromPicture.h"
#include "picture/LoadFailure.h"

using namespace dw;

// Each test builds a small picture in memory, passes it through EntryFromPicture and compares the
// resulting entry with what Convert gives for the settings that should have acted. A wrong choice
// of settings therefore shows up as a different bitmap, while an error inside Convert itself would
// go unnoticed here. The types declared below travel as columns of QTest data tables, which carry
// their values through Qt's meta-type system.
Q_DECLARE_METATYPE(dw::DecodeResult)
Q_DECLARE_METATYPE(dw::Picture)
Q_DECLARE_METATYPE(dw::ConversionSettings)

namespace {

// Pixels are 0xAARRGGBB, so the top byte FF makes both colours fully opaque.
constexpr std::uint32_t kBlack = 0xFF000000u;
constexpr std::uint32_t kWhite = 0xFFFFFFFFu;

// Greys that a threshold cuts; `shift` moves the pattern.
Picture Greys(int w, int h, int shift = 0) {
    // Every pixel is written below, so the fill MakePicture uses by default does not matter.
    Picture picture = MakePicture(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // The level wraps at 256: with no shift, x = 5 in row 0 gives 200, and x = 7 gives 280
            // % 256 = 24. One step of shift adds 60, so frames made with different shifts differ.
            // Multiplying by 0x010101 copies the level into red, green and blue, so 200 becomes
            // 0xFFC8C8C8.
            const auto grey = static_cast<std::uint32_t>((x * 40 + y * 25 + shift * 60) % 256);
            picture.pixels[static_cast<std::size_t>(y * w + x)] = 0xFF000000u | grey * 0x010101u;
        }
    return picture;
}

// Black falls where x + y is a multiple of 3, which draws diagonal stripes. There is no grey in
// it, so such a picture needs no conversion choices until something scales it or composes it.
Picture BlackAndWhite(int w, int h) {
    Picture picture = MakePicture(w, h, kWhite);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if ((x + y) % 3 == 0) picture.pixels[static_cast<std::size_t>(y * w + x)] = kBlack;
    return picture;
}

// The picture as the decoder gives it.
DecodedPicture Decoded(Picture picture) {
    DecodedPicture decoded;
    // The size has to be read before the picture is moved from on the next line.
    decoded.size = PixelSize(picture.width, picture.height);
    decoded.picture = std::move(picture);
    return decoded;
}

// Frame f shows for 10 * (f + 1) ms.
DecodedPicture Animation(const std::vector<Picture>& frames) {
    // The first frame is the decoded picture itself and only the others go into laterFrames, so
    // the list must not be empty. With three frames the delays are 10, 20 and 30 ms, and frame f
    // is found at laterFrames[f - 1].
    DecodedPicture decoded = Decoded(frames.front());
    decoded.delayMs = 10;
    for (std::size_t f = 1; f < frames.size(); ++f)
        decoded.laterFrames.push_back({frames[f], 10 * static_cast<int>(f + 1)});
    return decoded;
}

}  // namespace

// QTest runs each private slot as a test. A slot whose name ends in _data fills the table for the
// slot of the same name, which then runs once for each row, so the two names must stay in step.
class TestEntryFromPicture : public QObject {
    Q_OBJECT
private slots:
    void failureSaysWhatAndWhy_data();
    void failureSaysWhatAndWhy();
    void largePictureIsFittedWhenAsked();
    void blackAndWhiteTakesOnlyTheGivenChoices_data();
    void blackAndWhiteTakesOnlyTheGivenChoices();
    void appliedNamesTheFitAndTheTone_data();
    void appliedNamesTheFitAndTheTone();
    void promptOnlyForPicturesThatNeedIt();
    void framesTakeThePromptsChoicesAndKeepTheirDelays();
    void animationEndsAtAFrameOfAnotherSize();
    void maskTakesThePicturesTurnsAndScaling_data();
    void maskTakesThePicturesTurnsAndScaling();
    void picturesAreCutByTheGrid();
};

void TestEntryFromPicture::failureSaysWhatAndWhy_data() {
    QTest::addColumn<DecodeResult>("decoded");
    QTest::addColumn<bool>("scaleLarge");
    QTest::addColumn<QString>("text");

    // The whole text is compared, so any change of wording in a failure has to be made here as
    // well.
    QTest::newRow("file missing") << DecodeResult(CannotReadFailure("no such file")) << false
                                  << "ko: cannot read (no such file)";
    QTest::newRow("no picture") << DecodeResult(NotAPictureFailure()) << false
                                << "ko: bad image (not a picture Dotwright reads)";
    QTest::newRow("above 255") << DecodeResult(Decoded(Greys(300, 200))) << false << "ko dim > 255 (300x200)";
    // A single side past the limit is enough: 256 x 1 has few pixels but is still refused.
    QTest::newRow("one past 255") << DecodeResult(Decoded(Greys(256, 1))) << false << "ko dim > 255 (256x1)";
    QTest::newRow("refused by its header")
        << DecodeResult(DecodedPicture::tooLarge(PixelSize(9000, 10))) << false << "ko dim > 255 (9000x10)";
    // Asking for a fit lifts the 255 limit, but this result holds a size and no pixels to scale.
    // The text must then name the decoder's own limit, which the 9000 wide side passes.
    QTest::newRow("refused by its header, fit asked") << DecodeResult(DecodedPicture::tooLarge(PixelSize(9000, 10)))
                                                      << true << "ko dim > 8192 or 40 megapixels (9000x10)";
    // An empty PixelSize leaves out the brackets with the dimensions.
    QTest::newRow("refused, size unknown")
        << DecodeResult(DecodedPicture::tooLarge(PixelSize())) << false << "ko dim > 255";
}

void TestEntryFromPicture::failureSaysWhatAndWhy() {
    QFETCH(DecodeResult, decoded);
    QFETCH(bool, scaleLarge);
    QFETCH(QString, text);
    EntryChoices choices;
    choices.scaleLargePictures = scaleLarge;
    // The prompt only notes that it was called. Its empty answer would itself end in a failure, so
    // the flag is what tells a refusal made beforehand from a cancelled dialog.
    bool asked = false;
    const PictureEntry entry = EntryFromPicture(decoded, choices, [&](const Picture&, const ConversionSettings&) {
                                   asked = true;
                                   return std::optional<ChosenConversion>();
                               }).entry;
    QVERIFY(entry.isFailure());
    QVERIFY(!entry.hasFrames());
    QCOMPARE(QString::fromStdString(entry.failure()->text()), text);
    QVERIFY(!asked);  // nothing to ask about
}

void TestEntryFromPicture::largePictureIsFittedWhenAsked() {
    EntryChoices choices;
    choices.scaleLargePictures = true;
    choices.largeFit = ScaleFit::Gamebuino;
    const DecodedPicture photo = Decoded(Greys(300, 200));
    const PictureEntry fitted = EntryFromPicture(photo, choices).entry;
    // The smaller of 84 / 300 = 0.28 and 48 / 200 = 0.24 decides, so the width is 300 * 0.24 = 72
    // and the height fills the 48.
    QCOMPARE(fitted.image().width(), 72);  // 300 x 200 into 84 x 48
    QCOMPARE(fitted.image().height(), 48);
    ConversionSettings gamebuino;
    gamebuino.scale = ScaleFit::Gamebuino;
    QCOMPARE(fitted.image(), Convert(photo.picture, gamebuino).bitmap);

    // A pure black and white picture needs the fit too, and only it: the
    // remembered turn is left out, and the fit is said.
    choices.settings.rotation = 90;
    // If the remembered quarter turn acted, the picture would be 200 x 300 before the fit and come
    // out 32 x 48 instead of 72 x 48.
    const TakenPicture wide = EntryFromPicture(Decoded(BlackAndWhite(300, 200)), choices);
    QCOMPARE(wide.entry.image(), Convert(BlackAndWhite(300, 200), gamebuino).bitmap);
    QCOMPARE(wide.applied, std::string("scaled to fit 84x48 (300x200 is over 255x255)"));
    // The choices are shared by the checks that follow, so the turn is taken back first.
    choices.settings.rotation = 0;

    // A picture that fits, or a scale already chosen, is left alone.
    QCOMPARE(EntryFromPicture(Decoded(Greys(30, 20)), choices).entry.image().width(), 30);
    // The picture is still over 255, but the chosen 10 x 10 box must win over largeFit, which
    // would give a width of 72.
    choices.settings.scale = ScaleFit::Custom;
    choices.settings.scaleWidth = 10;
    choices.settings.scaleHeight = 10;
    QCOMPARE(EntryFromPicture(photo, choices).entry.image().width(), 10);
}

void TestEntryFromPicture::blackAndWhiteTakesOnlyTheGivenChoices_data() {
    QTest::addColumn<Picture>("picture");
    QTest::addColumn<ConversionSettings>("given");
    // This column selects which settings the expected bitmap is converted with.
    QTest::addColumn<bool>("remembered");  // the remembered choices convert it, not the given ones
    QTest::addColumn<QString>("applied");
    ConversionSettings turned;
    turned.rotation = 90;
    ConversionSettings boxedAndFlipped;
    boxedAndFlipped.scale = ScaleFit::Custom;
    boxedAndFlipped.scaleWidth = boxedAndFlipped.scaleHeight = 32;
    boxedAndFlipped.flipHorizontal = boxedAndFlipped.flipVertical = true;
    ConversionSettings overWhite;
    overWhite.background = Background::White;
    Picture sprite = BlackAndWhite(6, 4);
    // Pixels 1 and 2 of the top row were white and now have alpha 0, so the background decides
    // whether the sprite is pure black and white. Over white it is, and the given choices are
    // enough; over the default background it is not, and the remembered ones take over.
    sprite.pixels[1] = sprite.pixels[2] = 0x00000000u;
    QTest::newRow("black and white, nothing given") << BlackAndWhite(16, 16) << ConversionSettings{} << false << "";
    QTest::newRow("black and white, turned") << BlackAndWhite(16, 16) << turned << false << "turned 90°";
    QTest::newRow("black and white, flipped and enlarged")
        << BlackAndWhite(16, 16) << boxedAndFlipped << false << "flipped both ways, scaled to fit 32x32";
    QTest::newRow("transparent, over the given white") << sprite << overWhite << false << "composed over white";
    // The expected text also fixes the order in which the steps are named: background, turn, flip,
    // scale.
    QTest::newRow("transparent over the face: remembered")
        << sprite << ConversionSettings{} << true
        << "composed over black, turned 270°, flipped vertically, scaled to fit 84x48";
    QTest::newRow("greys: remembered") << Greys(16, 16) << turned << true
                                       << "turned 270°, flipped vertically, scaled to fit 84x48";
}

// The remembered choices (the last dialog's, the preferences') are for
// pictures that need converting.
void TestEntryFromPicture::blackAndWhiteTakesOnlyTheGivenChoices() {
    QFETCH(Picture, picture);
    QFETCH(ConversionSettings, given);
    QFETCH(bool, remembered);
    QFETCH(QString, applied);
    EntryChoices choices;
    // Each remembered setting differs from its default, so one that leaked into a black and white
    // picture would change both the bitmap and the text.
    choices.settings.scale = ScaleFit::Gamebuino;
    choices.settings.rotation = 270;
    choices.settings.flipVertical = true;
    choices.settings.background = Background::Black;
    choices.given = given;
    const TakenPicture taken = EntryFromPicture(Decoded(picture), choices);
    QCOMPARE(taken.entry.image(), Convert(picture, remembered ? choices.settings : given).bitmap);
    QCOMPARE(QString::fromStdString(taken.applied), applied);
}

// The fit and the tone are named as they acted; a picture pure black and
// white once scaled is taken as it is, so no tone is named for it.
void TestEntryFromPicture::appliedNamesTheFitAndTheTone_data() {
    QTest::addColumn<Picture>("picture");
    // The fit travels as an int and is cast back in the test, as FitMode is not among the types
    // declared at the top.
    QTest::addColumn<int>("fit");
    QTest::addColumn<QString>("applied");
    QTest::newRow("greys stretched") << Greys(16, 16) << static_cast<int>(FitMode::Stretch)
                                     << "stretched to 84x48, gamma 1.8, contrast -5, brightness +10";
    QTest::newRow("greys filled") << Greys(16, 16) << static_cast<int>(FitMode::Fill)
                                  << "scaled to fill 84x48, gamma 1.8, contrast -5, brightness +10";
    // The box allows a factor of min(84 / 16, 48 / 16) = 3, so each pixel becomes a 3 x 3 block
    // and no greys arise.
    QTest::newRow("black and white, fitted")
        << BlackAndWhite(16, 16) << static_cast<int>(FitMode::Fit) << "scaled to fit 84x48";
}

void TestEntryFromPicture::appliedNamesTheFitAndTheTone() {
    QFETCH(Picture, picture);
    QFETCH(int, fit);
    QFETCH(QString, applied);
    EntryChoices choices;
    choices.settings.scale = ScaleFit::Gamebuino;
    choices.settings.fit = static_cast<FitMode>(fit);
    // Gamma is held in hundredths: 180 is reported as 1.8.
    choices.settings.gamma = 180;
    choices.settings.contrast = -5;
    choices.settings.brightness = 10;
    // Given and remembered are made equal, so the same fit acts on the black and white row and on
    // the grey ones.
    choices.given = choices.settings;
    const TakenPicture taken = EntryFromPicture(Decoded(picture), choices);
    QCOMPARE(QString::fromStdString(taken.applied), applied);
}

void TestEntryFromPicture::promptOnlyForPicturesThatNeedIt() {
    int asked = 0;
    ConversionSettings seen;
    // An empty answer stands for a cancelled dialog. The settings passed in are kept to show what
    // the dialog would open with.
    const ConversionPrompt cancel = [&](const Picture&, const ConversionSettings& settings) {
        ++asked;
        seen = settings;
        return std::optional<ChosenConversion>();
    };
    EntryChoices choices;
    choices.settings.threshold = 77;
    const PictureEntry mono = EntryFromPicture(Decoded(BlackAndWhite(5, 4)), choices, cancel).entry;
    QCOMPARE(asked, 0);
    QCOMPARE(mono.image(), Convert(BlackAndWhite(5, 4), {}).bitmap);

    const PictureEntry cancelled = EntryFromPicture(Decoded(Greys(5, 4)), choices, cancel).entry;
    // The count was still 0 after the black and white picture, so this one call belongs to the
    // greys.
    QCOMPARE(asked, 1);
    // The prompt must start from the remembered settings, here recognised by the unusual
    // threshold.
    QCOMPARE(seen.threshold, 77);
    QCOMPARE(cancelled.failure(), std::optional<Failure>(Failure{kCancelled, {}}));

    // Without a prompt the settings are taken as they are.
    QCOMPARE(EntryFromPicture(Decoded(Greys(5, 4)), choices).entry.image(),
             Convert(Greys(5, 4), choices.settings).bitmap);
}

void TestEntryFromPicture::framesTakeThePromptsChoicesAndKeepTheirDelays() {
    ConversionSettings chosen;
    chosen.threshold = 200;
    chosen.dither = Dither::Bayer4;
    const DecodedPicture animation = Animation({Greys(6, 5, 0), Greys(6, 5, 1), Greys(6, 5, 2)});
    // The choices passed in are empty, so threshold 200 and Bayer4 can reach the frames only
    // through the prompt's answer. That answer carries the settings and the first picture already
    // converted; the later frames are converted with the same settings.
    const PictureEntry entry = EntryFromPicture(animation, {}, [&](const Picture& picture, const ConversionSettings&) {
                                   return std::optional(ChosenConversion{chosen, Convert(picture, chosen)});
                               }).entry;
    QCOMPARE(entry.pictures().size(), std::size_t{3});
    QCOMPARE(entry.pictures()[0].image, Convert(animation.picture, chosen).bitmap);
    for (std::size_t f = 1; f < 3; ++f)
        QCOMPARE(entry.pictures()[f].image, Convert(animation.laterFrames[f - 1].picture, chosen).bitmap);
    for (std::size_t f = 0; f < 3; ++f) QCOMPARE(entry.pictures()[f].delayMs, 10 * static_cast<int>(f + 1));
}

void TestEntryFromPicture::animationEndsAtAFrameOfAnotherSize() {
    // The third frame is narrower: it and every frame after it are left out.
    const PictureEntry entry =
        EntryFromPicture(Animation({Greys(6, 5), Greys(6, 5, 1), Greys(5, 5), Greys(6, 5, 2)}), {}).entry;
    // The fourth frame has the first one's size again, so merely skipping the odd frame would give
    // 3.
    QCOMPARE(entry.pictures().size(), std::size_t{2});
}

void TestEntryFromPicture::maskTakesThePicturesTurnsAndScaling_data() {
    QTest::addColumn<int>("rotation");
    QTest::addColumn<bool>("flip");
    QTest::addColumn<int>("scale");  // 0: none, else a square box of this side
    QTest::newRow("as it is") << 0 << false << 0;
    QTest::newRow("turned 90") << 90 << false << 0;
    QTest::newRow("turned 270 and flipped") << 270 << true << 0;
    // The 9 x 6 sprite grows by a whole factor of 3, to 27 x 18. The next row reduces it by 5 / 9,
    // where one mask pixel has to be decided from several source pixels.
    QTest::newRow("enlarged") << 0 << false << 27;
    QTest::newRow("reduced and turned") << 90 << true << 5;
}

// The slow reference: the alpha drawn as its own opaque picture (black where
// opaque) and converted with the same choices at the plain threshold.
void TestEntryFromPicture::maskTakesThePicturesTurnsAndScaling() {
    QFETCH(int, rotation);
    QFETCH(bool, flip);
    QFETCH(int, scale);
    Picture sprite = MakePicture(9, 6, kBlack);
    Picture alpha = MakePicture(9, 6, kBlack);
    alpha.opaque = true;
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 9; ++x)
            if (x < 2 || (x + 2 * y) % 5 == 0) {
                const std::size_t at = static_cast<std::size_t>(y * 9 + x);
                // Both alphas are below half of 255 and the reference is white for both, so a
                // half-transparent pixel of 127 must count as transparent, whatever its colour.
                sprite.pixels[at] = (x + y) % 2 == 0 ? 0x00000000u : 0x7FFFFFFFu;  // alpha 0 and 127
                alpha.pixels[at] = kWhite;
            }
    EntryChoices choices;
    choices.settings.rotation = rotation;
    choices.settings.flipHorizontal = flip;
    if (scale > 0) {
        choices.settings.scale = ScaleFit::Custom;
        choices.settings.scaleWidth = choices.settings.scaleHeight = scale;
    }
    choices.settings.background = Background::Black;  // the sprite is then pure black
    const PictureEntry entry = EntryFromPicture(Decoded(sprite), choices).entry;
    QVERIFY(entry.hasFrames());
    const std::optional<Bitmap>& mask = entry.pictures().front().mask;
    QVERIFY(mask.has_value());
    // The turn, flip and box are kept from the choices. Where scaling mixes black and white into
    // grey, the default threshold without dithering decides, so the picture's tone settings have
    // no say in the mask.
    ConversionSettings plain = choices.settings;
    plain.threshold = kDefaultThreshold;
    plain.dither = Dither::None;
    QCOMPARE(*mask, Convert(alpha, plain).bitmap);
    // Image and mask are drawn together pixel by pixel, so their sizes must agree after a quarter
    // turn or a scaling too.
    QCOMPARE(mask->width(), entry.image().width());
    QCOMPARE(mask->height(), entry.image().height());

    // An opaque picture has none.
    QVERIFY(!EntryFromPicture(Decoded(Greys(9, 6)), choices).entry.pictures().front().mask);
}

void TestEntryFromPicture::picturesAreCutByTheGrid() {
    EntryChoices choices;
    // Cells of 4 x 5 divide the 12 x 5 sheet into exactly three frames in one row.
    choices.grid = {4, 5, 0};
    const DecodedPicture sheet = Decoded(BlackAndWhite(12, 5));
    const PictureEntry entry = EntryFromPicture(sheet, choices).entry;
    QCOMPARE(entry.grid(), choices.grid);
    QCOMPARE(entry.image(), Convert(sheet.picture, {}).bitmap);  // kept whole
    QCOMPARE(entry.frames().size(), std::size_t{3});
    // The frames are cut from the converted image, not from the decoded colours.
    QCOMPARE(entry.frames(), CutFrames({entry.image()}, choices.grid));
}

// No application object is created, so a test added here cannot rely on one or on its event loop.
QTEST_APPLESS_MAIN(TestEntryFromPicture)
#include "test_entry_from_picture.moc"
