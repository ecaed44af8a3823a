#include "board/modules/packed_volume.h"

namespace {

constexpr size_t kMinimumMatch = 4;
constexpr unsigned kLengthEscape = 15;
constexpr size_t kWord = sizeof(UINT64);

// Every boot that has no volume on the flash chip unpacks several megabytes in an emulator, where each instruction and
// each call counts: so words rather than bytes, and no calls in the loop.
class Unpacker {
public:
    Unpacker(ByteSpan packed, MutableByteSpan out)
        : in_(packed.data()),
          in_end_(in_ + packed.size()),
          begin_(out.data()),
          out_(begin_),
          out_end_(begin_ + out.size()) {}

    bool Run() {
        while (in_ != in_end_) {
            const UINT8 token = *in_++;
            size_t literals = token >> 4;
            if (!ExtendLength(literals) || literals > static_cast<size_t>(in_end_ - in_) ||
                literals > static_cast<size_t>(out_end_ - out_)) {
                return false;
            }
            if (static_cast<size_t>(in_end_ - in_) - literals >= kWord &&
                static_cast<size_t>(out_end_ - out_) - literals >= kWord) {
                CopyWholeWords(out_, in_, literals);
            } else {
                CopyWords(out_, in_, literals);
            }
            in_ += literals;
            out_ += literals;
            if (in_ == in_end_) {
                break;  // The last sequence has literals alone.
            }
            if (in_end_ - in_ < 2) {
                return false;
            }
            const size_t distance = in_[0] | size_t{in_[1]} << 8;
            in_ += 2;
            size_t length = token & 0xF;
            if (!ExtendLength(length) || distance == 0 || distance > static_cast<size_t>(out_ - begin_) ||
                length + kMinimumMatch > static_cast<size_t>(out_end_ - out_)) {
                return false;
            }
            length += kMinimumMatch;
            CopyMatch(distance, length);
            out_ += length;
        }
        return out_ == out_end_;
    }

private:
    static void CopyWord(UINT8* to, const UINT8* from) {
        UINT64 word;
        __builtin_memcpy(&word, from, kWord);
        __builtin_memcpy(to, &word, kWord);
    }

    // Copies `length` rounded up to words, where a word more can be read and written: most sequences' literals and
    // matches are short, and their last bytes one at a time would take longer than the rest.
    static void CopyWholeWords(UINT8* to, const UINT8* from, size_t length) {
        for (size_t done = 0; done < length; done += kWord) {
            CopyWord(to + done, from + done);
        }
    }

    // Also where `from` lies at least a word before `to` in the same buffer.
    static void CopyWords(UINT8* to, const UINT8* from, size_t length) {
        for (; length >= kWord; length -= kWord, to += kWord, from += kWord) {
            CopyWord(to, from);
        }
        for (; length != 0; --length) {
            *to++ = *from++;
        }
    }

    // A length of 15 goes on in bytes, each added, until one is below 255.
    bool ExtendLength(size_t& length) {
        if (length != kLengthEscape) {
            return true;
        }
        for (UINT8 more = 0xFF; more == 0xFF; length += more) {
            if (in_ == in_end_) {
                return false;
            }
            more = *in_++;
        }
        return true;
    }

    // A match closer than its length repeats the bytes that it is writing. Its first bytes, up to a whole number of
    // repetitions that spans a word, go one at a time; from there on each word's source is already written.
    void CopyMatch(size_t distance, size_t length) {
        UINT8* to = out_;
        size_t step = distance;
        if (distance < kWord) {
            step = (kWord + distance - 1) / distance * distance;
            const size_t bytes = step < length ? step : length;
            const UINT8* from = to - distance;
            for (size_t i = 0; i < bytes; ++i) {
                to[i] = from[i];
            }
            if (bytes == length) {
                return;
            }
            to += step;
            length -= step;
        }
        if (static_cast<size_t>(out_end_ - to) - length >= kWord) {
            CopyWholeWords(to, to - step, length);
        } else {
            CopyWords(to, to - step, length);
        }
    }

    const UINT8* in_;
    const UINT8* const in_end_;
    UINT8* const begin_;
    UINT8* out_;
    UINT8* const out_end_;
};

}  // namespace

PageBuffer UnpackVolume(ByteSpan packed) {
    ByteReader reader(packed);
    const UINT64 size = reader.U64();
    // No block grows more than 255 times.
    if (!reader.ok() || size == 0 || size / 255 > packed.size()) {
        return {};
    }
    PageBuffer volume = PageBuffer::Allocate(size);
    return volume && Unpacker(reader.rest(), volume.span()).Run() ? std::move(volume) : PageBuffer();
}
