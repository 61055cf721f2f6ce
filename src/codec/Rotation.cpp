#include "codec/Rotation.h"

namespace dw {

namespace {

// The record's rows as its expansion into text rows reads them: ceil(W / 8)
// whole bytes a row, padding bits included; missing bytes are white and
// bytes beyond the last row are dropped.
std::string CompleteRows(const Record& record) {
    const std::size_t length =
        static_cast<std::size_t>(RecordHeight(record)) * static_cast<std::size_t>(RowBytes(RecordWidth(record)));
    std::string rows = record.substr(2, length);
    rows.resize(length, '\0');
    return rows;
}

// Reads bit position c (from 0, padding included) of row r.
class BitReader {
public:
    BitReader(const unsigned char* bytes, int width)
        : bytes_(bytes), rowBytes_(static_cast<std::size_t>(RowBytes(width))) {}
    unsigned get(std::size_t r, std::size_t c) const {
        return (unsigned{bytes_[r * rowBytes_ + c / 8]} >> (7 - c % 8)) & 1u;
    }

private:
    const unsigned char* bytes_;
    std::size_t rowBytes_;
};

// Writes one row's pixels left to right, after `leading` zero bits; the last
// byte is completed with zero bits.
class RowWriter {
public:
    RowWriter(unsigned char* row, std::size_t leading) : next_(row), count_(leading) {}
    void push(unsigned bit) {
        byte_ = (byte_ << 1) | bit;
        if (++count_ == 8) flush();
    }
    void finish() {
        if (count_ != 0) {
            byte_ <<= 8 - count_;
            flush();
        }
    }

private:
    void flush() {
        *next_++ = static_cast<unsigned char>(byte_);
        byte_ = 0;
        count_ = 0;
    }
    unsigned char* next_;
    std::size_t count_;
    unsigned byte_ = 0;
};

}  // namespace

// The turned record is H x W. Clockwise, turned row x is picture column x read
// from the bottom up and placed at the end of its bytes: the top pixel lands
// in bit 0 of the row's last byte, the padding in the high bits of its first.
// Counter-clockwise reads each row from the end of its bytes, which undoes
// exactly that alignment, and pads the new rows at their end.
Record RotateRecord(const Record& record, int direction) {
    if (record.size() < 2) return record;
    const int w = RecordWidth(record);
    const int h = RecordHeight(record);
    const std::string rows = CompleteRows(record);
    const BitReader in(reinterpret_cast<const unsigned char*>(rows.data()), w);

    const std::size_t width = static_cast<std::size_t>(w), height = static_cast<std::size_t>(h);
    const std::size_t turnedRowBytes = static_cast<std::size_t>(RowBytes(h));
    Record out(2 + width * turnedRowBytes, '\0');
    out[0] = static_cast<char>(h);
    out[1] = static_cast<char>(w);
    unsigned char* const data = reinterpret_cast<unsigned char*>(out.data()) + 2;

    if (direction == kToArduboy) {
        const std::size_t padding = 8 * turnedRowBytes - height;
        for (std::size_t x = 0; x < width; ++x) {
            RowWriter row(data + x * turnedRowBytes, padding);
            for (std::size_t k = 0; k < height; ++k) row.push(in.get(height - 1 - k, x));
            row.finish();
        }
    } else {
        const std::size_t expanded = 8 * static_cast<std::size_t>(RowBytes(w));
        for (std::size_t x = 0; x < width; ++x) {
            RowWriter row(data + x * turnedRowBytes, 0);
            for (std::size_t y = 0; y < height; ++y) row.push(in.get(y, expanded - 1 - x));
            row.finish();
        }
    }
    return out;
}

}  // namespace dw
