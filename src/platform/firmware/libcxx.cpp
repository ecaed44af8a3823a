// The parts of libc++ that its headers expect to find in its compiled library.

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <unordered_map>

#include "platform/print.h"
#include "platform/status_code.h"

_LIBCPP_BEGIN_NAMESPACE_STD

template class basic_string<char>;
template string operator+ <char, char_traits<char>, allocator<char>>(const char*, const string&);

string to_string(int value) {
    return Format("%d", value);
}
string to_string(unsigned value) {
    return Format("%d", value);
}
string to_string(long value) {
    return Format("%d", value);
}
string to_string(unsigned long value) {
    return Format("%d", value);
}

void __libcpp_verbose_abort(const char* format, ...) {
    TraceLine(format);
    abort();
}

template <class Less, class Iterator>
void __sort(Iterator first, Iterator last, Less) {
    // With a comparison of its own, std::sort does not come back here.
    sort(first, last, [](auto a, auto b) { return a < b; });
}

#define INSTANTIATE_SORT(T) template void __sort<__less<T>&, T*>(T*, T*, __less<T>&)
INSTANTIATE_SORT(unsigned char);
INSTANTIATE_SORT(unsigned short);
INSTANTIATE_SORT(int);
INSTANTIATE_SORT(unsigned);
INSTANTIATE_SORT(long);
INSTANTIATE_SORT(unsigned long);
INSTANTIATE_SORT(float);

size_t __next_prime(size_t n) {
    const auto has_divisor = [](size_t candidate) {
        for (size_t divisor = 2; divisor <= candidate / divisor; ++divisor) {
            if (candidate % divisor == 0) {
                return true;
            }
        }
        return false;
    };
    while (n == 1 || has_divisor(n)) {
        ++n;
    }
    return n;
}

// Both counts are stored as one less than the number of owners.
__shared_count::~__shared_count() = default;
__shared_weak_count::~__shared_weak_count() = default;

void __shared_weak_count::__release_weak() noexcept {
    if (--__shared_weak_owners_ == -1) {
        __on_zero_shared_weak();
    }
}

__shared_weak_count* __shared_weak_count::lock() noexcept {
    if (__shared_owners_ == -1) {
        return nullptr;
    }
    ++__shared_owners_;
    return this;
}

const void* __shared_weak_count::__get_deleter(const type_info&) const noexcept {
    return nullptr;
}

_LIBCPP_END_NAMESPACE_STD
