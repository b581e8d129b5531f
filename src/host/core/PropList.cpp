// The property list's data model and its XML writer.
#include "host/core/PropList.h"

#include "host/core/PropListXml.h"
#include "host/core/TextConversion.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <typeinfo>

namespace orvcore::proplist {

namespace {

// Shortest decimal text with at most six significant digits, independent of the C locale.
template <typename F> void AppendReal(F value, detail::TextBuffer& out) {
    // The precision of 6 works like printf's %g: 0.1f gives "0.1" and 1234567.0 gives
    // "1.23457e+06". to_chars writes no terminator and never uses the C locale's decimal comma.
    char buffer[32];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 6);
    out.append(buffer, std::size_t(result.ptr - buffer));
}

template <typename I> void AppendInteger(I value, detail::TextBuffer& out) {
    // Sixteen bytes hold the longest 32-bit decimal, "-2147483648", which is 11 characters.
    char buffer[16];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    out.append(buffer, std::size_t(result.ptr - buffer));
}

// An element holding text; `close` ends the line too. A document is thousands of short pieces,
// so each fixed piece goes out in one append.
template <std::size_t Open, std::size_t Close>
void AppendTextElement(char const (&open)[Open], char const (&close)[Close], std::string_view text,
                       detail::TextBuffer& out) {
    // The tags are taken as arrays, so their lengths are fixed at compile time. Only the text in
    // between is escaped.
    out += open;
    detail::AppendEscaped(text, out);
    out += close;
}

// Used both for a single Int32 value and for each element of an Int32List, so the two share one
// element form.
void AppendSignedInt(std::int32_t value, detail::TextBuffer& out) {
    out += "<int type='signed' size='32'>";
    AppendInteger(value, out);
    out += "</int>\r\n";
}

} // namespace

PropList::PropList() = default;
PropList::~PropList() = default;
PropList::PropList(PropList&& other) noexcept = default;
PropList& PropList::operator=(PropList&& other) noexcept = default;

// Each sub-list is copied through this same constructor, so nesting of any depth is copied without
// sharing.
PropList::PropList(PropList const& other) {
    entries_.reserve(other.entries_.size());
    for (Entry const& e : other.entries_) {
        if (auto const* sub = std::get_if<std::unique_ptr<PropList>>(&e.value)) {
            entries_.push_back(Entry{e.key, std::make_unique<PropList>(**sub)});
        } else {
            // The pair is pushed holding Value's default alternative, a null sub-list pointer. The
            // visit below then overwrites it in place.
            entries_.push_back(Entry{e.key, Value()});
            // Every other alternative is a plain value type and copies as itself.
            std::visit(
                [&](auto const& v) {
                    using V = std::decay_t<decltype(v)>;
                    // The unique_ptr branch must be discarded at compile time, because unique_ptr
                    // cannot be copied. At run time this branch is never reached, since sub-lists
                    // took the branch above.
                    if constexpr (!std::is_same_v<V, std::unique_ptr<PropList>>) {
                        entries_.back().value = v;
                    }
                },
                e.value);
        }
    }
}

PropList& PropList::operator=(PropList const& other) {
    // Copy-and-swap: if copying throws, this list is unchanged. The old pairs are destroyed along
    // with `copy`.
    if (this != &other) {
        PropList copy(other);
        Swap(copy);
    }
    return *this;
}

PropList::Value const* PropList::Find(std::string const& key) const {
    // Binary search over the sorted pairs. std::string's < compares chars through char_traits,
    // which orders them as unsigned bytes. The returned pointer is into entries_ and dies with the
    // next insert or erase.
    auto it = std::lower_bound(entries_.begin(), entries_.end(), key,
                               [](Entry const& e, std::string const& k) { return e.key < k; });
    return it != entries_.end() && it->key == key ? &it->value : nullptr;
}

template <typename T, typename V> void PropList::Put(std::string const& key, V&& value) {
    // Documents are built in key order, so appending is the common case.
    auto at = entries_.end();
    // Example: with keys "a" and "c", putting "d" leaves `at` at the end and appends. Putting "b"
    // searches and finds index 1, before "c".
    if (!entries_.empty() && !(entries_.back().key < key)) {
        at = std::lower_bound(entries_.begin(), entries_.end(), key,
                              [](Entry const& e, std::string const& k) { return e.key < k; });
        // `at` cannot be end here: the last key is not below `key`, so lower_bound stops at or
        // before it.
        if (at->key == key) {
            // Assigned when the kind stays, which reuses its storage (and is safe for a value set
            // from itself); of another kind, the new value is made before the old one goes.
            if (T* same = std::get_if<T>(&at->value)) {
                *same = std::forward<V>(value);
            } else {
                // The new Value is built completely before the assignment, so a value taken from
                // the old one is read before the old one is destroyed.
                at->value = Value(std::in_place_type<T>, std::forward<V>(value));
            }
            return;
        }
    }
    if (at == entries_.end()) {
        if (entries_.empty()) {
            // So that the first pair too is made in place; a list of one takes room for one.
            entries_.reserve(1);
        }
        // Emplacing without reallocating leaves every existing pair where it is. A `value` that
        // refers into one of them therefore stays valid while it is read.
        if (entries_.size() < entries_.capacity()) {
            // Made where it stays: no pair moves, so none that the value comes from.
            entries_.emplace_back(key, std::in_place_type<T>, std::forward<V>(value));
            return;
        }
    }
    // The new pair is made before the vector grows, which would move a value it is copied from.
    Entry entry{key, Value(std::in_place_type<T>, std::forward<V>(value))};
    // An index, not the iterator, survives the reserve below.
    std::ptrdiff_t const index = at - entries_.begin();
    // Most lists hold one entry (a branch naming its child) or a handful (a frame, a splitter).
    // Growing one at 1, 2, 4 and 8 entries moves every entry three times over; a list that takes a
    // second entry goes straight to room for eight.
    if (entries_.size() == entries_.capacity()) {
        // Example: a full list of 1 grows to room for 8, a full list of 8 to 16, and after that
        // capacity doubles.
        entries_.reserve(std::max<std::size_t>(8, 2 * entries_.size()));
    }
    entries_.insert(entries_.begin() + index, std::move(entry));
}

// A String and a Bytes value both read as text, so a byte string can be read as UTF-8 text and the
// other way round.
bool PropList::GetValue(std::string const& key, std::string& out) const {
    Value const* v = Find(key);
    if (!v) {
        return false;
    }
    if (auto const* s = std::get_if<std::string>(v)) {
        out = *s;
        return true;
    }
    if (auto const* b = std::get_if<Bytes>(v)) {
        out = b->bytes;
        return true;
    }
    return false;
}

bool PropList::GetValue(std::string const& key, std::u16string& out) const {
    std::string text;
    if (!GetValue(key, text)) {
        return false;
    }
    // Fails only when no text is under the key; the UTF-8 is converted whatever its bytes.
    out = utility::UTF8to16(text);
    return true;
}

bool PropList::GetByteString(std::string const& key, std::string& out) const {
    return GetValue(key, out);
}

bool PropList::GetValue(std::string const& key, bool& out) const {
    Value const* v = Find(key);
    if (auto const* b = v ? std::get_if<bool>(v) : nullptr) {
        out = *b;
        return true;
    }
    return false;
}

bool PropList::GetValue(std::string const& key, std::int32_t& out) const {
    Value const* v = Find(key);
    if (!v) {
        return false;
    }
    if (auto const* i = std::get_if<std::int32_t>(v)) {
        out = *i;
        return true;
    }
    // A uint32 such as 3000000000 exceeds INT32_MAX (2147483647) and does not match.
    if (auto const* u = std::get_if<std::uint32_t>(v);
        u && *u <= static_cast<std::uint32_t>(std::numeric_limits<std::int32_t>::max())) {
        out = static_cast<std::int32_t>(*u);
        return true;
    }
    return false;
}

bool PropList::GetValue(std::string const& key, std::uint32_t& out) const {
    Value const* v = Find(key);
    if (!v) {
        return false;
    }
    if (auto const* u = std::get_if<std::uint32_t>(v)) {
        out = *u;
        return true;
    }
    // A negative int32 such as -1 does not match, rather than wrapping to 4294967295.
    if (auto const* i = std::get_if<std::int32_t>(v); i && *i >= 0) {
        out = static_cast<std::uint32_t>(*i);
        return true;
    }
    return false;
}

bool PropList::GetValue(std::string const& key, float& out) const {
    double d = 0;
    if (!GetValue(key, d)) {
        return false;
    }
    // A finite double beyond the float range has no float value; converting it is undefined.
    if (std::isfinite(d) && std::fabs(d) > std::numeric_limits<float>::max()) {
        return false;
    }
    // A value in range is rounded to the nearest float: the double 0.1 loses its extra digits.
    out = static_cast<float>(d);
    return true;
}

bool PropList::GetValue(std::string const& key, double& out) const {
    Value const* v = Find(key);
    if (!v) {
        return false;
    }
    if (auto const* d = std::get_if<double>(v)) {
        out = *d;
        return true;
    }
    if (auto const* f = std::get_if<float>(v)) {
        // Widening a float to a double is exact.
        out = *f;
        return true;
    }
    return false;
}

bool PropList::GetValue(std::string const& key, std::vector<std::int32_t>& out) const {
    Value const* v = Find(key);
    if (auto const* list = v ? std::get_if<std::vector<std::int32_t>>(v) : nullptr) {
        out = *list;
        return true;
    }
    return false;
}

bool PropList::GetValue(std::string const& key, std::vector<std::string>& out) const {
    Value const* v = Find(key);
    if (!v) {
        return false;
    }
    if (auto const* list = std::get_if<std::vector<std::string>>(v)) {
        out = *list;
        return true;
    }
    if (auto const* wide = std::get_if<std::vector<std::u16string>>(v)) {
        // The caller's list is replaced, not appended to.
        out.clear();
        for (std::u16string const& s : *wide) {
            out.push_back(utility::UTF16to8(s));
        }
        return true;
    }
    return false;
}

bool PropList::GetValue(std::string const& key, std::vector<std::u16string>& out) const {
    Value const* v = Find(key);
    if (!v) {
        return false;
    }
    if (auto const* wide = std::get_if<std::vector<std::u16string>>(v)) {
        out = *wide;
        return true;
    }
    if (auto const* list = std::get_if<std::vector<std::string>>(v)) {
        out.clear();
        for (std::string const& s : *list) {
            out.push_back(utility::UTF8to16(s));
        }
        return true;
    }
    return false;
}

void PropList::SetValue(std::string const& key, std::string const& value) {
    Put<std::string>(key, value);
}
void PropList::SetValue(std::string const& key, std::u16string const& value) {
    // UTF-16 text is stored as the String kind. Reading it with the u16string GetValue converts it
    // back.
    Put<std::string>(key, utility::UTF16to8(value));
}
void PropList::SetValue(std::string const& key, bool value) {
    Put<bool>(key, value);
}
void PropList::SetValue(std::string const& key, std::int32_t value) {
    Put<std::int32_t>(key, value);
}
void PropList::SetValue(std::string const& key, std::uint32_t value) {
    Put<std::uint32_t>(key, value);
}
void PropList::SetValue(std::string const& key, float value) {
    Put<float>(key, value);
}
void PropList::SetValue(std::string const& key, double value) {
    Put<double>(key, value);
}
void PropList::SetValue(std::string const& key, std::vector<std::int32_t> const& value) {
    Put<std::vector<std::int32_t>>(key, value);
}
void PropList::SetValue(std::string const& key, std::vector<std::string> const& value) {
    Put<std::vector<std::string>>(key, value);
}
void PropList::SetValue(std::string const& key, std::vector<std::u16string> const& value) {
    Put<std::vector<std::u16string>>(key, value);
}
void PropList::SetByteString(std::string const& key, std::string const& bytes) {
    // The Bytes wrapper gives byte strings their own alternative, separate from std::string, so
    // the writer marks the two kinds with different elements.
    Put<Bytes>(key, Bytes{bytes});
}

template <typename T> void PropList::MoveOrSet(std::string const& key, T&& value) {
    // Only an object whose exact class is PropList moves the value in. On a subclass the virtual
    // setter runs, so its override sees the value.
    if (typeid(*this) == typeid(PropList)) {
        Put<T>(key, std::move(value));
    } else {
        // Casting to const& selects the copying virtual SetValue rather than MoveValue.
        SetValue(key, static_cast<T const&>(value));
    }
}
void PropList::MoveValue(std::string const& key, std::string&& value) {
    MoveOrSet(key, std::move(value));
}
void PropList::MoveValue(std::string const& key, std::vector<std::string>&& value) {
    MoveOrSet(key, std::move(value));
}

PropList* PropList::GetSubList(std::string const& key) {
    // The const overload does the lookup. Casting away const is sound because `this` is non-const
    // here.
    return const_cast<PropList*>(static_cast<PropList const*>(this)->GetSubList(key));
}

PropList const* PropList::GetSubList(std::string const& key) const {
    Value const* v = Find(key);
    auto const* sub = v ? std::get_if<std::unique_ptr<PropList>>(v) : nullptr;
    return sub ? sub->get() : nullptr;
}

PropList* PropList::NewSubList(std::string const& key) {
    auto sub = std::make_unique<PropList>();
    // The pointer is taken before the move. The sub-list object stays where it is when entries_
    // reallocates, so the pointer outlives later inserts.
    PropList* result = sub.get();
    Put<std::unique_ptr<PropList>>(key, std::move(sub));
    return result;
}

bool PropList::RemoveValue(std::string const& key) {
    auto it = std::lower_bound(entries_.begin(), entries_.end(), key,
                               [](Entry const& e, std::string const& k) { return e.key < k; });
    if (it == entries_.end() || it->key != key) {
        return false;
    }
    // Erasing shifts the later pairs: pointers from Peek to their values die. Sub-list objects
    // owned by those pairs do not move.
    entries_.erase(it);
    return true;
}

std::optional<PropList::Kind> PropList::KindOf(std::string const& key) const {
    Value const* v = Find(key);
    if (!v) {
        return std::nullopt;
    }
    // The index maps straight to Kind because the variant's alternatives are listed in Kind's
    // order: index 3 is Int32.
    return static_cast<Kind>(v->index());
}

std::vector<std::string> PropList::Keys() const {
    std::vector<std::string> keys;
    keys.reserve(entries_.size());
    for (Entry const& e : entries_) {
        keys.push_back(e.key);
    }
    return keys;
}

namespace {

// Values of one kind, compared as a reader of the document sees them: a number that is not a number
// is the same as another one, so a list holding one equals itself and every read of its text.
template <typename Variant> bool SameValue(Variant const& a, Variant const& b) {
    // The caller has already checked that both values hold the same alternative, so std::get on b
    // cannot throw.
    if (auto const* x = std::get_if<float>(&a)) {
        float y = std::get<float>(b);
        return *x == y || (std::isnan(*x) && std::isnan(y));
    }
    if (auto const* x = std::get_if<double>(&a)) {
        double y = std::get<double>(b);
        return *x == y || (std::isnan(*x) && std::isnan(y));
    }
    // Every other alternative uses its own ==; Bytes compares its bytes.
    return a == b;
}

} // namespace

bool PropList::operator==(PropList const& other) const {
    // Both lists are sorted by key, so equal lists hold equal pairs at equal positions, and one
    // pass by index suffices.
    if (entries_.size() != other.entries_.size()) {
        return false;
    }
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        Entry const& a = entries_[i];
        Entry const& b = other.entries_[i];
        if (a.key != b.key || a.value.index() != b.value.index()) {
            return false;
        }
        auto const* subA = std::get_if<std::unique_ptr<PropList>>(&a.value);
        if (subA) {
            auto const& subB = std::get<std::unique_ptr<PropList>>(b.value);
            // No operation leaves a null sub-list; should one appear all the same, two are equal.
            if ((*subA == nullptr) != (subB == nullptr) || (*subA && !(**subA == *subB))) {
                return false;
            }
        } else if (!SameValue(a.value, b.value)) {
            return false;
        }
    }
    return true;
}

std::size_t PropList::EstimatedXMLSize() const {
    // Tags and line ends around each pair and value, and numbers at their longest common length.
    constexpr std::size_t pair = 60, scalar = 40, element = 24;
    // 32 bytes cover the list's own tags. Example: one Int32 under key "x" gives 32 + 60 + 1 + 40
    // = 133.
    std::size_t size = 32;
    for (Entry const& e : entries_) {
        size += pair + e.key.size();
        if (auto const* sub = std::get_if<std::unique_ptr<PropList>>(&e.value)) {
            // A null sub-list counts as an empty list, which is how WriteValue writes it.
            size += *sub ? (*sub)->EstimatedXMLSize() : 32;
        } else if (auto const* s = std::get_if<std::string>(&e.value)) {
            size += element + s->size();
        } else if (auto const* b = std::get_if<Bytes>(&e.value)) {
            size += element + b->bytes.size();
        } else if (auto const* l16 = std::get_if<std::vector<std::u16string>>(&e.value)) {
            for (std::u16string const& t : *l16) {
                // Each UTF-16 unit becomes at most 3 UTF-8 bytes, so the figure covers the longest
                // conversion.
                size += element + t.size() * 3;
            }
        } else if (auto const* l8 = std::get_if<std::vector<std::string>>(&e.value)) {
            for (std::string const& t : *l8) {
                size += element + t.size();
            }
        } else if (auto const* li = std::get_if<std::vector<std::int32_t>>(&e.value)) {
            size += li->size() * scalar;
        } else {
            size += scalar;
        }
    }
    return size;
}

void PropList::OutputAsXMLFragment(std::string& out) const {
    detail::TextBuffer buffer(out);
    WriteList(buffer);
    buffer.Flush();
}

void PropList::WriteList(detail::TextBuffer& out) const {
    out += detail::ListOpen;
    // Pairs are written in their stored order, which is byte order of keys, and each key is
    // escaped like any text.
    for (Entry const& e : entries_) {
        AppendTextElement("<prop.pair>\r\n<key>", "</key>\r\n", e.key, out);
        WriteValue(e.value, out);
        out += "</prop.pair>\r\n";
    }
    out += detail::ListClose;
}

void PropList::WriteValue(Value const& value, detail::TextBuffer& out) {
    // The switch relies on Kind's order matching the variant's alternatives, so each case's
    // std::get matches the held type.
    switch (static_cast<Kind>(value.index())) {
    case Kind::SubList:
        if (auto const& sub = std::get<std::unique_ptr<PropList>>(value)) {
            sub->WriteList(out);
        } else {
            // A null sub-list is written as an empty list element, keeping the document well
            // formed.
            PropList().WriteList(out);
        }
        break;
    case Kind::String:
        // UTF-8 text goes out as ustring and byte strings as string, so a reader can tell the two
        // kinds apart.
        AppendTextElement("<ustring>", "</ustring>\r\n", std::get<std::string>(value), out);
        break;
    case Kind::ByteString:
        AppendTextElement("<string>", "</string>\r\n", std::get<Bytes>(value).bytes, out);
        break;
    case Kind::Int32:
        AppendSignedInt(std::get<std::int32_t>(value), out);
        break;
    case Kind::UInt32:
        // The type attribute distinguishes an unsigned value from a signed one of equal digits.
        out += "<int type='unsigned' size='32'>";
        AppendInteger(std::get<std::uint32_t>(value), out);
        out += "</int>\r\n";
        break;
    case Kind::Float:
        out += "<float>";
        AppendReal(std::get<float>(value), out);
        out += "</float>\r\n";
        break;
    case Kind::Double:
        out += "<double>";
        AppendReal(std::get<double>(value), out);
        out += "</double>\r\n";
        break;
    case Kind::Bool:
        if (std::get<bool>(value)) {
            out += "<true/>\r\n";
        } else {
            out += "<false/>\r\n";
        }
        break;
    // UTF-16 texts are converted to UTF-8 on writing. The array's type attribute keeps the list's
    // kind.
    case Kind::String16List:
        out += "<array type='utf16'>\r\n";
        for (std::u16string const& s : std::get<std::vector<std::u16string>>(value)) {
            AppendTextElement("<ustring>", "</ustring>\r\n", utility::UTF16to8(s), out);
        }
        out += "</array>\r\n";
        break;
    case Kind::StringList:
        out += "<array type='utf8'>\r\n";
        for (std::string const& s : std::get<std::vector<std::string>>(value)) {
            AppendTextElement("<ustring>", "</ustring>\r\n", s, out);
        }
        out += "</array>\r\n";
        break;
    case Kind::Int32List:
        out += "<array type='int32'>\r\n";
        for (std::int32_t i : std::get<std::vector<std::int32_t>>(value)) {
            AppendSignedInt(i, out);
        }
        out += "</array>\r\n";
        break;
    }
}

} // namespace orvcore::proplist
