/*
 * Describes the options as table rows whose captureless lambdas parse, print, copy, load and store
 * fields of an Options, so the command line and the settings file share one description. Switch,
 * Count, Level and Choice build the common kinds of row from a lambda that names the field; the
 * irregular ones are written out in kRows. On the command line read refuses a bad value by
 * returning false, while load has no result and clamps, falls back or keeps what was there. The
 * functions after the table find a row and put its range and default into words.
 */
#include "options/OptionTable.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstring>

#include "bitmap/Text.h"

namespace dw {

namespace {

// A stored number as the file layer gives it: plain decimal, with a sign.
int Number(const std::string& stored) {
    // from_chars leaves n alone when it fails, so an empty, non-numeric or overflowing text gives
    // 0. It stops at the first character that is no digit, so "12abc" gives 12, and it takes a
    // leading minus but no plus.
    int n = 0;
    std::from_chars(stored.data(), stored.data() + stored.size(), n);
    return n;
}

// The one spelling of a switch: word and store both use it, and read and OptionDefault compare
// with the same "1".
std::string Flag(bool on) { return on ? "1" : "0"; }

// Rows over one field: `Field` is a captureless lambda giving the field of
// an Options, const or not.
template <class Field>
void CopyField(Options& to, const Options& from) {
    // Field is only a type here; a captureless lambda can be default constructed, so Field{} makes
    // one on the spot. Its auto& parameter binds the writable Options on the left and the const
    // one on the right.
    Field{}(to) = Field{}(from);
}

// A switch kept as 1 or 0; the file reads any other number as 1.
template <class Field>
constexpr OptionRow Switch(const char* name, OptionText text, const char* key, bool always = false) {
    // No range or values is set, so OptionRange returns an empty text for a switch.
    return {.name = name,
            .text = text,
            .read =
                [](Options& o, const std::string& v) {
                    // Any text but "1" turns the switch off and is still accepted. The file is
                    // read differently: "2" gives off here but on in load, which tests for a
                    // number other than 0.
                    Field{}(o) = v == "1";
                    return true;
                },
            .word = [](const Options& o) { return Flag(Field{}(o)); },
            .take = CopyField<Field>,
            .key = key,
            .stored = StoredAs::Number,
            .always = always,
            .load = [](Options& o, const std::string& v) { Field{}(o) = Number(v) != 0; },
            .store = [](const Options& o) { return Flag(Field{}(o)); }};
}

// A count of 0 to Largest on the command line; the file's value is clamped
// to that range.
template <int Largest, class Field>
constexpr OptionRow Count(const char* name, OptionText text, const char* key) {
    return {.name = name,
            .text = text,
            .read =
                [](Options& o, const std::string& v) {
                    // Refuses where load clamps: with Largest at 64, "65" returns false and leaves
                    // the field alone, while the same number in the file becomes 64 and a negative
                    // one becomes 0.
                    const std::optional<int> n = ReadSmallNumber(v);
                    if (!n || *n > Largest) return false;
                    Field{}(o) = *n;
                    return true;
                },
            .word = [](const Options& o) { return std::to_string(Field{}(o)); },
            .take = CopyField<Field>,
            .range = [] { return "a whole number from 0 to " + std::to_string(Largest); },
            .key = key,
            .load = [](Options& o, const std::string& v) { Field{}(o) = std::clamp(Number(v), 0, Largest); },
            .store = [](const Options& o) { return std::to_string(Field{}(o)); }};
}

// A level from -kToneRange to kToneRange, signed on the command line; the
// file's value is clamped to that range.
template <class Field>
constexpr OptionRow Level(const char* name, OptionText text, const char* key) {
    return {
        .name = name,
        .text = text,
        .read =
            [](Options& o, const std::string& v) {
                // The sign is taken off first, so the limit is tested on the magnitude and the
                // minus put back afterwards: "-7" is read as 7, compared with kToneRange and
                // stored as -7. sign is true only for a text with a first character, so substr(1)
                // cannot go past the end.
                const bool negative = !v.empty() && v.front() == '-';
                const bool sign = negative || (!v.empty() && v.front() == '+');
                const std::optional<int> n = ReadSmallNumber(std::string_view(v).substr(sign ? 1 : 0));
                if (!n || *n > kToneRange) return false;
                Field{}(o) = negative ? -*n : *n;
                return true;
            },
        .word = [](const Options& o) { return std::to_string(Field{}(o)); },
        .take = CopyField<Field>,
        .range =
            [] { return "a whole number from -" + std::to_string(kToneRange) + " to " + std::to_string(kToneRange); },
        .key = key,
        .load = [](Options& o, const std::string& v) { Field{}(o) = std::clamp(Number(v), -kToneRange, kToneRange); },
        .store = [](const Options& o) { return std::to_string(Field{}(o)); }};
}

// One of some words, on the command line and in the file alike: `Read`
// gives the value of a word (nullopt for none), `Word` the word of a value.
template <class Field, auto Read, auto Word>
constexpr OptionRow Choice(const char* name, OptionText text, std::vector<ListedValue> (*values)(), const char* key) {
    // Read and Word are template arguments because the lambdas below call them and may not capture
    // anything. values is only stored in the row, so an ordinary function pointer is enough for
    // it.
    return {.name = name,
            .text = text,
            .read =
                [](Options& o, const std::string& v) {
                    // The field is written only for a known word, so a refused value leaves the
                    // earlier choice in place.
                    const auto value = Read(v);
                    if (value) Field{}(o) = *value;
                    return value.has_value();
                },
            .word = [](const Options& o) { return Word(Field{}(o)); },
            .take = CopyField<Field>,
            .values = values,
            .key = key,
            .stored = StoredAs::Word,
            .load =
                [](Options& o, const std::string& v) {
                    // A word that Read does not know is passed over without a report, and the
                    // field keeps the value o came with.
                    if (const auto value = Read(v)) Field{}(o) = *value;
                },
            .store = [](const Options& o) { return Word(Field{}(o)); }};
}

// Choice takes Word as an auto template argument, which the overloaded std::to_string cannot be;
// this wrapper has a single signature.
std::string TurnWord(int degrees) { return std::to_string(degrees); }

// Gives "16x24" for 16 and 24, the WxH form that the frame and parse-size rows ask for.
std::string SizeWord(int width, int height) { return std::to_string(width) + "x" + std::to_string(height); }

// Gives a nested braced list its element type; the elements are copied into the vector, which
// outlives the temporary list.
std::vector<ListedValue> Listed(std::initializer_list<ListedValue> values) { return values; }

// The position of a word is the number of its MaskMode: the mask row casts an index to the mode
// and indexes with the mode to get the word back. The file stores that number too, so a new order
// would change the meaning of settings already saved.
constexpr std::array<const char*, 4> kMaskWords{"none", "auto", "plus", "external"};
// Decides which dithers are listed and in what order. It does not limit what is accepted, since
// reading goes through ReadDither; a new dither has to be added in both places.
constexpr Dither kDithers[] = {Dither::None, Dither::FloydSteinberg, Dither::Atkinson, Dither::Bayer4, Dither::Bayer8};
// Serves only the list of values; ReadRotation decides which turns are accepted, so the two must
// agree.
constexpr int kTurns[] = {0, 90, 180, 270};

// Two flips give "hv" and one gives its own letter. The word for no flip must contain neither h
// nor v, because load searches the stored text for those letters; "none" meets that.
std::string FlipWord(const ConversionSettings& c) {
    if (!c.flipHorizontal && !c.flipVertical) return "none";
    return std::string(c.flipHorizontal ? "h" : "") + (c.flipVertical ? "v" : "");
}

// Fixes the group and leaves offOption, details and valuesOnLines at their defaults. A nullptr for
// valueName marks a switch, as OptionDefault tests it.
constexpr OptionText Sprites(const char* option, const char* valueName, const char* help) {
    return {.group = OptionGroup::Sprites, .option = option, .valueName = valueName, .help = help};
}

// The counterpart of Sprites for the frame options, with the same meaning of a nullptr valueName.
constexpr OptionText Frames(const char* option, const char* valueName, const char* help) {
    return {.group = OptionGroup::Frames, .option = option, .valueName = valueName, .help = help};
}

// A row with an empty text belongs to the file only, as FindOptionRow cannot match it, and a row
// without a key belongs to the command line only. The name is no unique handle: "size" occurs
// twice, once for the size header and once for the size of a parsed table, and only their option
// words, "size" and "parse-size", tell them apart.
constexpr OptionRow kRows[] = {
    // The six keys of the first version, always written.
    {.name = "radix",
     .text = {.option = "bin", .offOption = "hex", .help = "hexadecimal or binary values"},
     .read =
         [](Options& o, const std::string& v) {
             // "1" stands for bin and anything else for hex. Either way a radix has now been
             // chosen, so the undecided state a file may have left is cleared.
             o.code.binary = v == "1";
             o.noRadix = false;
             return true;
         },
     .word = [](const Options& o) { return Flag(o.code.binary); },
     .take =
         [](Options& to, const Options& from) {
             // The radix lives in two fields, so CopyField is not enough: without noRadix, a
             // chosen radix could arrive beside the target's old undecided state.
             to.code.binary = from.code.binary;
             to.noRadix = from.noRadix;
         },
     .key = "Hexadecimal",
     .always = true,
     // 1 selects Hex and 0 Bin; any other number neither, and the window
     // then saves 0, as it always has.
     .load =
         [](Options& o, const std::string& v) {
             // The key asks for hexadecimal while the field says binary, so the sense is turned
             // round here and again in store. 0 loads as binary and is stored as 0. 7 loads as not
             // binary with noRadix set, is stored as 0, and so comes back as binary at the next
             // load.
             const int n = Number(v);
             o.code.binary = n == 0;
             o.noRadix = n != 0 && n != 1;
         },
     .store = [](const Options& o) { return Flag(!o.code.binary && !o.noRadix); }},
    Switch<decltype([](auto& o) -> auto& { return o.code.size; })>(
        "size",
        {.option = "size",
         .offOption = "no-size",
         .help = "width and height as the first two values; by default not with a format whose "
                 "library takes them as arguments"},
        "Size_header", true),
    Switch<decltype([](auto& o) -> auto& { return o.code.wrap; })>(
        "wrap", {.option = "wrap", .offOption = "no-wrap", .help = "one line per pixel row, or one line per array"},
        "Wrap_lines", true),
    {.name = "definition",
     .text = {.option = "definition",
              .valueName = "TEXT",
              .help = "the declaration before each array; every \"Bmp\" in it becomes the array name"},
     .read =
         [](Options& o, const std::string& v) {
             // Any text is taken unchanged, even an empty one, so this read cannot fail.
             o.definition = v;
             return true;
         },
     .word = [](const Options& o) { return o.definition; },
     .take = CopyField<decltype([](auto& o) -> auto& { return o.definition; })>,
     .key = "Definition",
     .stored = StoredAs::Text,
     .always = true,
     .load = [](Options& o, const std::string& v) { o.definition = v; },
     .store = [](const Options& o) { return o.definition; }},
    {.name = "zoom",
     .text = {},
     .key = "Zoom_level",
     .always = true,
     .load = [](Options& o, const std::string& v) { o.zoom = Number(v); },
     .store = [](const Options& o) { return std::to_string(o.zoom); }},
    {.name = "format",
     .text = {.option = "format", .valueName = "FORMAT", .help = "the layout of the data", .valuesOnLines = true},
     .read =
         [](Options& o, const std::string& v) {
             // The key is looked up in lower case, so capitals on the command line do not matter.
             // An unknown key returns before either field is touched.
             const std::optional<OutputFormat> format = FormatFromKey(AsciiLower(v));
             if (!format) return false;
             o.output.format = *format;
             o.noFormat = false;
             return true;
         },
     .word = [](const Options& o) { return std::string(LayoutOf(o.output.format).key); },
     .take =
         [](Options& to, const Options& from) {
             // Both fields must travel together: with the format alone, a target whose noFormat
             // was set would still store -1 for a format that had been chosen.
             to.output.format = from.output.format;
             to.noFormat = from.noFormat;
         },
     .values =
         [] {
             // Built from the layout table at each call, so a layout added there is listed without
             // a change to this row.
             std::vector<ListedValue> values;
             for (const OutputLayout& layout : OutputLayouts()) values.push_back({layout.key, layout.help});
             return values;
         },
     // The name of the first version's switch between its two formats.
     .key = "Rotate_90d",
     .always = true,
     // The stored index is the format's place in the table; one no format
     // has selects none, and the code is written in the turned layout.
     .load =
         [](Options& o, const std::string& v) {
             // Two questions are put to one number: StoredFormat gives a layout to write with
             // whatever the index, and FormatAt tells whether the index belongs to a format. Since
             // store writes -1 when there is none, that state survives a save and a load.
             o.output.format = StoredFormat(Number(v));
             o.noFormat = !FormatAt(Number(v));
         },
     .store = [](const Options& o) { return std::to_string(o.noFormat ? -1 : static_cast<int>(o.output.format)); }},

    // The sprite options, the switches of "Custom" and the screen outline.
    Switch<decltype([](auto& o) -> auto& { return o.output.invert; })>(
        "invert",
        {.option = "invert",
         .help = "the other pixels give 1 (dark ones in the formats where a lit pixel is 1, light ones in "
                 "gamebuino and arduboy)"},
        "Invert"),
    {.name = "mask",
     .text = {.group = OptionGroup::Sprites,
              .option = "mask",
              .valueName = "MODE",
              .help = "the mask from the transparency (alpha below 128)",
              .valuesOnLines = true},
     .read =
         [](Options& o, const std::string& v) {
             // The words are char pointers but the value sought is a string, so find compares the
             // text and not the addresses. "PLUS" is lowered, found at index 2 and cast to the
             // mode with that number.
             const auto* found = std::find(kMaskWords.begin(), kMaskWords.end(), AsciiLower(v));
             if (found == kMaskWords.end()) return false;
             o.output.mask = static_cast<MaskMode>(found - kMaskWords.begin());
             return true;
         },
     .word = [](const Options& o) { return std::string(kMaskWords[static_cast<std::size_t>(o.output.mask)]); },
     .take = CopyField<decltype([](auto& o) -> auto& { return o.output.mask; })>,
     .values =
         [] {
             // The notes run parallel to kMaskWords and must keep its order. The size is taken
             // from there, so one note too many does not compile, but one too few would leave a
             // null pointer in the last place.
             constexpr std::array<const char*, kMaskWords.size()> notes{
                 "no mask", "plus when the picture has a transparent pixel, else none",
                 "interleaved with the image, for Sprites::drawPlusMask",
                 "a second array NAME_mask without a size header, for Sprites::drawExternalMask"};
             std::vector<ListedValue> values;
             for (std::size_t i = 0; i < kMaskWords.size(); ++i) values.push_back({kMaskWords[i], notes[i]});
             return values;
         },
     .key = "Mask",
     .load =
         [](Options& o, const std::string& v) {
             // The range is checked before the cast, so only 0 to 3 can become a mode; -1 or 4
             // gives Auto. Text that is no number is read as 0 and therefore gives the first word,
             // "none".
             const int n = Number(v);
             o.output.mask =
                 n >= 0 && n < static_cast<int>(kMaskWords.size()) ? static_cast<MaskMode>(n) : MaskMode::Auto;
         },
     .store = [](const Options& o) { return std::to_string(static_cast<int>(o.output.mask)); }},
    Switch<decltype([](auto& o) -> auto& { return o.output.compress; })>(
        "compress",
        Sprites("compress", nullptr, "the bit stream drawCompressed reads (a mask becomes a second compressed array)"),
        "Compress"),
    Switch<decltype([](auto& o) -> auto& { return o.output.constants; })>(
        "constants",
        Frames("constants", nullptr,
               "NAME_width, NAME_height and NAME_frames before the array; NAME_frame_bytes too in the formats "
               "without sprites, whose frame f starts f * NAME_frame_bytes in; NAME_frame_count for compressed "
               "frames, whose table of addresses is NAME_frames[]"),
        "Constants"),
    {.name = "frame width",
     .text = {},
     .key = "Frame_width",
     .load = [](Options& o,
                const std::string& v) { o.output.frames.width = std::clamp(Number(v), 0, kLargestBitmapSide); },
     .store = [](const Options& o) { return std::to_string(o.output.frames.width); }},
    {.name = "frame height",
     .text = {},
     .key = "Frame_height",
     .load = [](Options& o,
                const std::string& v) { o.output.frames.height = std::clamp(Number(v), 0, kLargestBitmapSide); },
     .store = [](const Options& o) { return std::to_string(o.output.frames.height); }},
    {.name = "frame size",
     .text = {.group = OptionGroup::Frames,
              .option = "frame",
              .valueName = "WxH",
              .help = "frames of this size in the picture, read left to right then top to bottom, written one "
                      "after another in one array; 0x0 is the whole picture, or the size a name like "
                      "hero_16x24.png or hero_16x24_1.png gives",
              .details = "Such a name also names the array hero. A grid given here that leaves no whole frame in a "
                         "picture is a usage error."},
     .read =
         [](Options& o, const std::string& v) {
             // The 0 is the smallest side allowed, so "0x0" passes. Both sides are set only once
             // the whole text has been read. This row has no key, because the file keeps width and
             // height apart under the two rows before it.
             const std::optional<PictureSize> size = ReadSizeText(v, 0);
             if (!size) return false;
             o.output.frames.width = size->width;
             o.output.frames.height = size->height;
             return true;
         },
     .word = [](const Options& o) { return SizeWord(o.output.frames.width, o.output.frames.height); },
     .take =
         [](Options& to, const Options& from) {
             // The sides are copied one by one because frames also holds the spacing, which has
             // its own row; copying the whole struct would carry that along unasked.
             to.output.frames.width = from.output.frames.width;
             to.output.frames.height = from.output.frames.height;
         },
     .range = [] { return std::string("WxH, each 0 to 255; 0 is the whole picture"); }},
    Count<64, decltype([](auto& o) -> auto& { return o.output.frames.spacing; })>(
        "spacing", Frames("spacing", "N", "pixels between and around the frames"), "Frame_spacing"),
    {.name = "custom byte axis",
     .text = {},
     .key = "Custom_columns",
     .load = [](Options& o,
                const std::string& v) { o.output.custom.axis = Number(v) != 0 ? ByteAxis::Column : ByteAxis::Row; },
     .store = [](const Options& o) { return Flag(o.output.custom.axis == ByteAxis::Column); }},
    {.name = "custom first pixel",
     .text = {},
     .key = "Custom_low_first",
     .load =
         [](Options& o, const std::string& v) {
             // A two-way choice kept as a switch: any number but 0 loads as LowBit, while 0 or
             // unreadable text loads as HighBit. store writes back only 1 or 0.
             o.output.custom.first = Number(v) != 0 ? FirstPixel::LowBit : FirstPixel::HighBit;
         },
     .store = [](const Options& o) { return Flag(o.output.custom.first == FirstPixel::LowBit); }},
    Switch<decltype([](auto& o) -> auto& { return o.output.custom.lightIsOne; })>("custom light is one", {},
                                                                                  "Custom_one_light"),
    {.name = "screen",
     .text = {},
     .key = "Screen",
     .load =
         [](Options& o, const std::string& v) {
             // The number is an index into kScreenOutlines, so one outside the table falls back to
             // entry 0 instead of being kept for a later lookup.
             const int n = Number(v);
             o.screen = n >= 0 && n < static_cast<int>(std::size(kScreenOutlines)) ? n : 0;
         },
     .store = [](const Options& o) { return std::to_string(o.screen); }},

    // The conversion dialog's choices. The threshold is not kept: every
    // dialog starts at 128.
    Count<255, decltype([](auto& o) -> auto& { return o.conversion.threshold; })>(
        "threshold",
        {.group = OptionGroup::Conversion,
         .option = "threshold",
         .valueName = "N",
         .help = "the grey a pixel must be darker than to turn black; with a dither, its bias"},
        nullptr),
    Choice<decltype([](auto& o) -> auto& { return o.conversion.dither; }), ReadDither, DitherWord>(
        "dither",
        {.group = OptionGroup::Conversion,
         .option = "dither",
         .valueName = "METHOD",
         .help = "how the greys become black and white"},
        [] {
            // The listed words come from DitherWord, the same function that word and store use, so
            // the help cannot drift from what is written.
            std::vector<ListedValue> values;
            for (const Dither d : kDithers)
                values.push_back({DitherWord(d), d == Dither::FloydSteinberg ? "Floyd-Steinberg" : ""});
            return values;
        },
        "Dither"),
    {.name = "scale",
     .text = {.group = OptionGroup::Conversion,
              .option = "scale",
              .valueName = "SIZE",
              .help = "fit the picture into 84x48 (or fit-gamebuino), 128x64 (or fit-arduboy) or WxH, each 1 to "
                      "255, as --fit says: reduced by averaging in linear light, enlarged by whole pixels; "
                      "without it a picture above 255x255 is refused"},
     .read = [](Options& o, const std::string& v) { return ReadScale(v, o.conversion); },
     .word = [](const Options& o) { return ScaleWord(o.conversion); },
     .take =
         [](Options& to, const Options& from) {
             // These three fields hold one answer from ReadScale. Copying the scale without its
             // sides would pair a WxH choice with the target's old width and height.
             to.conversion.scale = from.conversion.scale;
             to.conversion.scaleWidth = from.conversion.scaleWidth;
             to.conversion.scaleHeight = from.conversion.scaleHeight;
         },
     .range = [] { return std::string("use 84x48, 128x64, WxH of 1 to 255 each, fit-gamebuino or fit-arduboy"); },
     .key = "Scale",
     .stored = StoredAs::Word,
     .load = [](Options& o, const std::string& v) { ReadScale(v, o.conversion); },
     .store = [](const Options& o) { return ScaleWord(o.conversion); }},
    Choice<decltype([](auto& o) -> auto& { return o.conversion.fit; }), ReadFit, FitWord>(
        "fit",
        {.group = OptionGroup::Conversion,
         .option = "fit",
         .valueName = "MODE",
         .help = "how a scaled picture takes the size --scale gives",
         .valuesOnLines = true},
        [] {
            // FitWord supplies the words, so only the explanations are written by hand and a
            // renamed mode needs no change here.
            return Listed({{FitWord(FitMode::Fit), "whole inside it, keeping its shape"},
                           {FitWord(FitMode::Fill), "covering it, keeping its shape, cut around the centre"},
                           {FitWord(FitMode::Stretch), "stretched to it"}});
        },
        "Fit"),
    Choice<decltype([](auto& o) -> auto& { return o.conversion.rotation; }), ReadRotation, TurnWord>(
        "rotation",
        {.group = OptionGroup::Conversion,
         .option = "rotate",
         .valueName = "DEGREES",
         .help = "degrees clockwise, before scaling"},
        [] {
            std::vector<ListedValue> values;
            for (const int degrees : kTurns) values.push_back({TurnWord(degrees), {}});
            return values;
        },
        "Rotate"),
    // Given twice on the command line for both; the file keeps "h", "v",
    // "hv" or "none".
    {.name = "flip",
     .text = {.group = OptionGroup::Conversion,
              .option = "flip",
              .valueName = "h|v",
              .help = "mirror left to right or top to bottom, after the rotation; give it twice for both"},
     .read =
         [](Options& o, const std::string& v) {
             // Each call adds one direction and never clears the other, which is how two uses of
             // the option give both. "hv" in a single value is refused here, although load accepts
             // it, and a refused value changes nothing.
             const std::string flip = AsciiLower(v);
             if (flip == "h") o.conversion.flipHorizontal = true;
             if (flip == "v") o.conversion.flipVertical = true;
             return flip == "h" || flip == "v";
         },
     .word =
         [](const Options& o) {
             // Without a flip this gives an empty text, where store gives "none". OptionDefault
             // passes that empty text on, so it then reports no default and not a word that read
             // would refuse.
             return std::string(o.conversion.flipHorizontal ? "h" : "") + (o.conversion.flipVertical ? "v" : "");
         },
     .take =
         [](Options& to, const Options& from) {
             // Both flips are overwritten, so unlike read this can also clear one that the target
             // had.
             to.conversion.flipHorizontal = from.conversion.flipHorizontal;
             to.conversion.flipVertical = from.conversion.flipVertical;
         },
     .range = [] { return std::string("use h or v"); },
     .key = "Flip",
     .stored = StoredAs::Word,
     .load =
         [](Options& o, const std::string& v) {
             // Looks for the letters anywhere and in either case, so "VH" sets both flips. The
             // fields are assigned and not merely switched on, so "none" or an empty text clears
             // both.
             o.conversion.flipHorizontal = v.find_first_of("hH") != std::string::npos;
             o.conversion.flipVertical = v.find_first_of("vV") != std::string::npos;
         },
     .store = [](const Options& o) { return FlipWord(o.conversion); }},
    Choice<decltype([](auto& o) -> auto& { return o.conversion.background; }), ReadBackground, BackgroundWord>(
        "background",
        {.group = OptionGroup::Conversion,
         .option = "background",
         .valueName = "COLOUR",
         .help = "what transparent pixels are composed over (the sprite formats write them unlit whatever it "
                 "is)"},
        [] {
            return Listed({{BackgroundWord(Background::Face), "the window's light grey, 240"},
                           {BackgroundWord(Background::White), {}},
                           {BackgroundWord(Background::Black), {}}});
        },
        "Background"),
    Level<decltype([](auto& o) -> auto& { return o.conversion.brightness; })>(
        "brightness",
        {.group = OptionGroup::Conversion,
         .option = "brightness",
         .valueName = "N",
         .help = "hundredths of white added to the light, before the threshold or dither",
         .details = "Gamma, contrast and brightness act in that order, in linear light, on the picture as it is "
                    "once turned and scaled; one that is pure black and white by then is taken as it is."},
        "Brightness"),
    Level<decltype([](auto& o) -> auto& { return o.conversion.contrast; })>(
        "contrast",
        {.group = OptionGroup::Conversion,
         .option = "contrast",
         .valueName = "N",
         .help = "the light's distance from middle grey (the default threshold's) times 2 to the power N/20, "
                 "before the brightness"},
        "Contrast"),
    {.name = "gamma",
     .text = {.group = OptionGroup::Conversion,
              .option = "gamma",
              .valueName = "G",
              .help = "the light raised to the power 1/G before the contrast: above 1 the greys lighten, below 1 "
                      "they darken"},
     .read =
         [](Options& o, const std::string& v) {
             // The field is an int although the text may have decimals, so the stored number is
             // not the gamma itself. ReadGamma and GammaWord hold the two halves of that
             // conversion and must be changed together.
             const std::optional<int> gamma = ReadGamma(v);
             if (gamma) o.conversion.gamma = *gamma;
             return gamma.has_value();
         },
     .word = [](const Options& o) { return GammaWord(o.conversion.gamma); },
     .take = CopyField<decltype([](auto& o) -> auto& { return o.conversion.gamma; })>,
     .range = [] { return std::string("a number from 0.1 to 10 with up to two decimals"); },
     .key = "Gamma",
     .stored = StoredAs::Word,
     .load =
         [](Options& o, const std::string& v) {
             // A gamma that cannot be read leaves the value already in o, since load has no way to
             // report it.
             if (const std::optional<int> gamma = ReadGamma(v)) o.conversion.gamma = *gamma;
         },
     .store = [](const Options& o) { return GammaWord(o.conversion.gamma); }},
    Switch<decltype([](auto& o) -> auto& { return o.scaleLargePictures; })>("scale large pictures", {}, "Scale_large"),

    // Not kept: the window's fields are empty at every start.
    {.name = "size",
     .text = {.group = OptionGroup::Parsing,
              .option = "parse-size",
              .valueName = "WxH",
              .help = "the size of a table without a size header",
              .details = "It is taken instead of the size the table's shape suggests."},
     .read =
         [](Options& o, const std::string& v) {
             // The smallest side is 1 here, so "0x8" is refused although the frame option takes
             // it. A refused text leaves parseSize as it was.
             const std::optional<PictureSize> size = ReadSizeText(v, 1);
             if (size) o.parseSize = {size->width, size->height};
             return size.has_value();
         },
     .word =
         [](const Options& o) {
             // When no size has been given the word is empty, not "0x0", which read would not
             // accept.
             const std::optional<PictureSize> size = GivenParseSize(o);
             return size ? SizeWord(size->width, size->height) : std::string();
         },
     .take = CopyField<decltype([](auto& o) -> auto& { return o.parseSize; })>,
     .range = [] { return std::string("WxH, each 1 to 255"); }},
};

}  // namespace

// The table is static, so the span and any pointer to a row stay valid for the whole run.
std::span<const OptionRow> OptionRows() { return kRows; }

// Expects the option without its dashes and matches it exactly, including case. "no-wrap" finds
// the same row as "wrap", so a caller that needs to know which of the two was given must compare
// with offOption itself.
const OptionRow* FindOptionRow(const std::string& option) {
    for (const OptionRow& row : kRows) {
        const OptionText& t = row.text;
        // The null tests come first because comparing a std::string with a null char pointer is
        // undefined, and rows kept only for the file have no option words.
        if ((t.option != nullptr && option == t.option) || (t.offOption != nullptr && option == t.offOption))
            return &row;
    }
    return nullptr;
}

// last goes before the final word in place of the comma: a, b and c with " or " give "a, b or c",
// and two words are joined by last alone. A single word stands as it is, and an empty list gives
// an empty text.
std::string JoinWords(const std::vector<std::string>& words, const char* last) {
    std::string joined;
    for (std::size_t i = 0; i < words.size(); ++i) {
        if (i > 0) joined += i + 1 == words.size() ? last : ", ";
        joined += words[i];
    }
    return joined;
}

// A row's own range text wins over its list of values. With neither, as for a switch, the result
// is empty. For the rotation row the text is "use " followed by 0, 90, 180 and 270 as JoinWords
// puts them together.
std::string OptionRange(const OptionRow& row) {
    if (row.range != nullptr) return row.range();
    if (row.values == nullptr) return {};
    std::vector<std::string> words;
    for (const ListedValue& value : row.values()) words.push_back(value.word);
    return "use " + JoinWords(words);
}

// Runs the row's own word on a fresh Options, so the default shown follows the struct's initial
// values and is not written down a second time. A row without word, such as the zoom, gives an
// empty text.
std::string OptionDefault(const OptionRow& row) {
    if (row.word == nullptr) return {};
    const std::string word = row.word(Options{});
    // A switch shows the option that is in force by default: for wrap, "1" gives "wrap" and "0"
    // gives "no-wrap". A switch without an opposite, such as invert, has no word for its off
    // state, so nothing is returned.
    if (row.text.valueName == nullptr) {
        if (row.text.offOption == nullptr) return {};
        return word == "1" ? row.text.option : row.text.offOption;
    }
    // A default with a space in it, as a declaration may have, is put in quotes so that it reads
    // as one value.
    return word.find(' ') != std::string::npos ? '"' + word + '"' : word;
}

// The words come in the order of MaskMode, so a mode's number is also its index here.
std::span<const char* const> MaskWords() { return kMaskWords; }

}  // namespace dw
