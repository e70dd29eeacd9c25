/*
 * Produces the shortest decimal digits and decimal exponent of a positive finite float using only
 * exact integer arithmetic, with the value read as 0.d1d2… × 10^exponent. The float is split into
 * an integer significand and a binary exponent. The value r/s and the half-gaps to its neighbours
 * (mPlus/s and mMinus/s) are then built as ratios of a fixed-capacity unsigned integer class. An
 * estimated power of ten scales these ratios, and the estimate is corrected upward. Digits are
 * then emitted one at a time until the truncated or rounded-up digits fall strictly inside the
 * rounding interval. BigU's operations change the value in place, while sum and powerOfTwo return
 * new values.
 */
#include "Common/FloatDigitsReference.hpp"

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>

#include "Common/FatalError.hpp"

namespace tarnwick::common {

namespace {

// Exact unsigned integer of fixed capacity for the digit generator of a
// 32-bit float, whose values stay below 2^160; 256 bits leave ample room.
// Fixed storage keeps the generator free of heap allocation.
class BigU {
public:
    // The capacity every operation relies on: limbs are stored least significant first, and values
    // must stay below 2^256.
    static constexpr int kLimbs = 8;

    // Zero gives size_ 0. No value ever keeps a zero top limb, which compare depends on.
    explicit BigU(uint64_t value = 0) {
        while (value != 0) {
            limbs_[size_++] = static_cast<uint32_t>(value);
            value >>= 32;
        }
    }

    // The 64-bit accumulator cannot overflow, since (2^32−1)·(2^32−1) + (2^32−1) < 2^64. The final
    // carry adds at most one limb, and a zero value stays at size 0.
    void mulSmall(uint32_t factor) {
        uint64_t carry = 0;
        for (int i = 0; i < size_; ++i) {
            const uint64_t product = uint64_t{limbs_[i]} * factor + carry;
            limbs_[i] = static_cast<uint32_t>(product);
            carry = product >> 32;
        }
        if (carry != 0) {
            limbs_[size_++] = static_cast<uint32_t>(carry);
        }
    }

    // Multiplies by 10^exponent, nine places at a time, because 10^9 is the largest power of ten
    // that fits 32 bits. For example, exponent 20 gives two factors of 10^9 and then kSmall[2] =
    // 100. A non-positive exponent leaves the value as it is.
    void mulPow10(int exponent) {
        for (; exponent >= 9; exponent -= 9) {
            mulSmall(1000000000u);
        }
        static constexpr std::array<uint32_t, 9> kSmall = {1, 10, 100, 1000, 10000, 100000, 1000000, 10000000,
                                                           100000000};
        if (exponent > 0) {
            mulSmall(kSmall[static_cast<std::size_t>(exponent)]);
        }
    }

    // Moves whole limbs and then bits, filling from the top so each source limb is read before it
    // is overwritten. One extra limb catches bits pushed out of the top and is trimmed if it stays
    // zero. For example, 1 shifted by 33 gives limbs {0, 2, 0}, trimmed to size 2.
    void shiftLeft(int bits) {
        if (size_ == 0 || bits == 0) {
            return;
        }
        const int limbShift = bits / 32;
        const int bitShift = bits % 32;
        int newSize = size_ + limbShift + 1;
        for (int i = newSize - 1; i >= 0; --i) {
            const int src = i - limbShift;
            uint32_t value = 0;
            if (src >= 0 && src < size_) {
                value = limbs_[src] << bitShift;
            }
            // The bitShift != 0 test avoids shifting a 32-bit value by 32, which is undefined.
            if (bitShift != 0 && src - 1 >= 0 && src - 1 < size_) {
                value |= limbs_[src - 1] >> (32 - bitShift);
            }
            limbs_[i] = value;
        }
        while (newSize > 0 && limbs_[newSize - 1] == 0) {
            --newSize;
        }
        size_ = newSize;
    }

    // Limbs missing from the shorter operand count as zero, and a final carry extends the result
    // by one limb.
    void add(const BigU& other) {
        const int n = size_ > other.size_ ? size_ : other.size_;
        uint64_t carry = 0;
        for (int i = 0; i < n; ++i) {
            const uint64_t a = i < size_ ? limbs_[i] : 0;
            const uint64_t b = i < other.size_ ? other.limbs_[i] : 0;
            const uint64_t sum = a + b + carry;
            limbs_[i] = static_cast<uint32_t>(sum);
            carry = sum >> 32;
        }
        size_ = n;
        if (carry != 0) {
            limbs_[size_++] = static_cast<uint32_t>(carry);
        }
    }

    // Only called with other <= *this.
    void subtract(const BigU& other) {
        // Each limb is subtracted in signed 64 bits; a negative result borrows 2^32 from the next
        // limb up. Trimming the zero top limbs afterwards keeps compare's size-first rule valid.
        int64_t borrow = 0;
        for (int i = 0; i < size_; ++i) {
            const int64_t b = i < other.size_ ? other.limbs_[i] : 0;
            int64_t diff = int64_t{limbs_[i]} - b - borrow;
            borrow = diff < 0 ? 1 : 0;
            if (diff < 0) {
                diff += int64_t{1} << 32;
            }
            limbs_[i] = static_cast<uint32_t>(diff);
        }
        while (size_ > 0 && limbs_[size_ - 1] == 0) {
            --size_;
        }
    }

    // Comparing limb counts first is correct only because values never carry zero top limbs. Equal
    // counts are then compared from the most significant limb down.
    friend int compare(const BigU& a, const BigU& b) {
        if (a.size_ != b.size_) {
            return a.size_ < b.size_ ? -1 : 1;
        }
        for (int i = a.size_ - 1; i >= 0; --i) {
            if (a.limbs_[i] != b.limbs_[i]) {
                return a.limbs_[i] < b.limbs_[i] ? -1 : 1;
            }
        }
        return 0;
    }

private:
    std::array<uint32_t, kLimbs> limbs_{};
    int size_ = 0;
};

BigU sum(const BigU& a, const BigU& b) {
    BigU out = a;
    out.add(b);
    return out;
}

BigU powerOfTwo(int exponent) {
    BigU out(1);
    out.shiftLeft(exponent);
    return out;
}

} // namespace

FloatDigits detail::floatDigitsReference(float x) {
    // The negated comparison also rejects NaN, along with zero, negatives and infinity.
    if (!(x > 0.0f) || std::isinf(x)) {
        throw FatalError("floatDigits: the number must be positive and finite");
    }
    // The sign bit is zero here, so bits >> 23 is the biased exponent alone.
    const uint32_t bits = std::bit_cast<uint32_t>(x);
    const uint32_t biased = bits >> 23;
    const uint32_t fraction = bits & 0x7FFFFFu;
    constexpr uint32_t kHidden = 1u << 23;

    uint32_t f;
    int e;
    int lx;
    // Subnormal case: there is no hidden bit and the exponent is fixed at −149. lx is floor(log2
    // x), found from the highest set fraction bit; fraction 1 gives lx = −149.
    if (biased == 0) {
        f = fraction;
        e = -149;
        lx = static_cast<int>(std::bit_width(fraction)) - 1 - 149;
    } else {
        // Normal case: x = f·2^e with the hidden bit restored, where 150 is the bias of 127 plus
        // 23 fraction bits. For 1.0f, biased is 127, so f = 2^23, e = −23 and lx = 0.
        f = kHidden + fraction;
        e = static_cast<int>(biased) - 150;
        lx = static_cast<int>(biased) - 127;
    }

    // x = r / s; mPlus / s and mMinus / s are half the gaps to the neighbours.
    BigU r(f);
    BigU s;
    BigU mPlus;
    BigU mMinus;
    bool equalGaps = true;
    // The ratios are doubled so that half-gaps are whole numbers. At the lowest significand of a
    // binade the gap below is half the gap above, so they are quadrupled instead and mMinus is
    // half of mPlus. The smallest normal (e = −149) has equal gaps, so it takes the last branch.
    // For 1.0f: r = 2^25, s = 2^25, mPlus = 2, mMinus = 1.
    if (e >= 0) {
        if (f == kHidden) {
            r.shiftLeft(e + 2);
            s = BigU(4);
            mPlus = powerOfTwo(e + 1);
            mMinus = powerOfTwo(e);
            equalGaps = false;
        } else {
            r.shiftLeft(e + 1);
            s = BigU(2);
            mPlus = powerOfTwo(e);
        }
    } else if (f == kHidden && e > -149) {
        r.shiftLeft(2);
        s = powerOfTwo(2 - e);
        mPlus = BigU(2);
        mMinus = BigU(1);
        equalGaps = false;
    } else {
        r.shiftLeft(1);
        s = powerOfTwo(1 - e);
        mPlus = BigU(1);
    }

    // Integer division truncates toward zero, so the +1 applies only for non-negative lx. For
    // 1.0f, lx = 0 gives k = 1; for 0.5f, lx = −1 gives k = 0.
    int32_t k = lx * 8651 / 28738 + (lx >= 0 ? 1 : 0);
    // The power of ten goes onto s for k ≥ 0, or onto r and both margins otherwise, so every
    // quantity stays an integer and r/s becomes x/10^k.
    if (k >= 0) {
        s.mulPow10(k);
    } else {
        r.mulPow10(-k);
        mPlus.mulPow10(-k);
        mMinus.mulPow10(-k);
    }
    // The estimate is never too high; raising k by one is the same as
    // scaling s by ten, since every later step is homogeneous in r, s and m.
    while (compare(sum(r, mPlus), s) > 0) {
        s.mulSmall(10);
        ++k;
    }

    FloatDigits out;
    out.exponent = k;
    // With equal gaps mMinus is left at zero, so mPlus serves as both margins.
    const BigU& low = equalGaps ? mPlus : mMinus;
    // Each pass moves one decimal digit of r/s into digit by repeated subtraction, scaling the
    // margins by the same factor of ten.
    for (;;) {
        r.mulSmall(10);
        int digit = 0;
        while (compare(r, s) >= 0) {
            r.subtract(s);
            ++digit;
        }
        mPlus.mulSmall(10);
        if (!equalGaps) {
            mMinus.mulSmall(10);
        }
        // tooLow means the truncated digits lie strictly inside the interval below x. tooHigh
        // means rounding the last digit up would land strictly inside the interval above. Both
        // comparisons are strict, so the interval ends are excluded.
        const bool tooLow = compare(r, low) < 0;
        const bool tooHigh = compare(sum(r, mPlus), s) > 0;
        if (!tooLow && !tooHigh) {
            out.digits.push_back(static_cast<char>('0' + digit));
            continue;
        }
        // When both candidates qualify, 2r is compared with s to take the nearer one. An exact
        // half (2r == s) rounds up.
        if (tooLow && tooHigh) {
            BigU twice = r;
            twice.shiftLeft(1);
            if (compare(twice, s) >= 0) {
                ++digit;
            }
        } else if (tooHigh) {
            ++digit;
        }
        out.digits.push_back(static_cast<char>('0' + digit));
        return out;
    }
}

} // namespace tarnwick::common
