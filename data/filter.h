#pragma once
#include "data/bigalloc.h"
#include <QString>
#include <QVariant>
#include <cstdint>
#include <vector>

namespace gz {

// A dataset filter of the one kind the windows use: a column, an equals sign and either
// a number ("idd = 12") or a text in single quotes ("Nazwa = 'Sal*'"). A trailing '*' in
// a text asks for rows that start with it, unless the dataset takes texts only whole.
struct FilterSpec {
    enum Kind { All, Number, Text, Nothing };
    Kind kind = All;    // All: no condition (an empty text); Nothing: "= NULL", no row
    QString column;
    double number = 0;
    QString text;
    bool prefix = false;

    // Throws DbError for a text of another form.
    static FilterSpec parse(const QString& filterText, bool noPartial);
    // The condition "column equals value", exactly; a whole number in a text column
    // compares as a number, like "column = 12". Throws DbError for a value no filter
    // text can hold.
    static FilterSpec equality(const QString& column, const QVariant& value, bool numericColumn);
    // The filter text that states this condition.
    QString toText() const;

    // Whether a value, as the dataset shows it, passes.
    bool matches(const QVariant& shown, bool caseInsensitive) const;
    // Keys of the equality index: equal for any two values the condition cannot tell
    // apart. Numbers are keyed exactly; a text key is a hash, so rows found by it are
    // checked with matches().
    static uint64_t numberKey(double d);
    static uint64_t textKey(const QString& s, bool caseInsensitive);
    static constexpr uint64_t kNoKey = ~uint64_t(0);
    uint64_t key(bool caseInsensitive) const;
    bool indexable() const { return (kind == Number || kind == Text) && !prefix; }
};

// Rows (storage ids) by a 64-bit key, for the equality filters: chains through arrays
// indexed by storage id, so a row is added or removed in constant time and the index
// costs a few bytes a row.
class EqualityIndex
{
public:
    // rows: how many rows are expected; ids: storage ids run below this (more may come)
    EqualityIndex(size_t rows, size_t ids);
    void add(int id, uint64_t key); // a row whose key is kNoKey is not added
    void remove(int id);            // nothing when the row is not in the index
    template <typename F>
    void forEach(uint64_t key, F&& f) const
    {
        for (int id = m_head[bucket(key)]; id >= 0; id = m_next[size_t(id)])
            if (m_key[size_t(id)] == key)
                f(id);
    }
    size_t size() const { return m_count; }

private:
    size_t bucket(uint64_t key) const;
    void link(int id);
    void grow();
    template <typename T>
    using Array = std::vector<T, BigAllocator<T>>;
    Array<uint64_t> m_key;
    Array<int> m_next, m_prev; // m_prev -2: not in the index; -1: first of its chain
    Array<int> m_head;
    size_t m_count = 0;
};

} // namespace gz
