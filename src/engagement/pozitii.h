#pragma once

#include <QList>
#include <QMap>
#include <QString>
#include <algorithm>
#include <iterator>

// An ordered choice of a snapshot's entries that points at them instead of copying them. A busy
// business has tens of thousands of comments; copying each into every list (and again on every
// filter) cost more than decoding the cache, and touched memory far beyond the processor's cache.
// The snapshot's map is held here, implicitly shared and never changed through this class, so the
// places stay valid for as long as any copy of the list lives, even after the page's state moved on
// to a newer snapshot (a change to the state's own map detaches it from this one).
template<class T>
class Pozitii
{
public:
    using Sursa = QMap<QString, T>;

    class const_iterator
    {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = T;
        using difference_type = qsizetype;
        using pointer = const T *;
        using reference = const T &;

        const_iterator() = default;
        explicit const_iterator(typename QList<const T *>::const_iterator it) : m_it(it) {}
        const T &operator*() const { return **m_it; }
        const T *operator->() const { return *m_it; }
        const_iterator &operator++()
        {
            ++m_it;
            return *this;
        }
        const_iterator operator++(int)
        {
            const_iterator inainte = *this;
            ++m_it;
            return inainte;
        }
        bool operator==(const const_iterator &) const = default;

    private:
        typename QList<const T *>::const_iterator m_it;
    };
    using iterator = const_iterator;

    Pozitii() = default;
    explicit Pozitii(Sursa sursa) : m_sursa(std::move(sursa)) {}

    // The map whose entries this list points at: take the entries to add from here (or from a list
    // made on the same map).
    const Sursa &sursa() const { return m_sursa; }
    void adauga(const T &intrare)
    {
        // A window's places are shared with the list it was cut from: it grows a copy of its own.
        if (m_inceput != 0 || m_numar != m_pozitii.size())
            m_pozitii = QList<const T *>(inceput(), sfarsit());
        m_inceput = 0;
        m_pozitii.append(&intrare);
        m_numar = m_pozitii.size();
    }
    void reserve(qsizetype n) { m_pozitii.reserve(n); }
    // `numar` entries from `de`, sharing this list's places: many small lists cut from one cost no
    // allocation each.
    Pozitii felie(qsizetype de, qsizetype numar) const
    {
        Pozitii f(*this);
        f.m_inceput = m_inceput + de;
        f.m_numar = numar;
        return f;
    }

    qsizetype size() const { return m_numar; }
    bool isEmpty() const { return m_numar == 0; }
    const T &at(qsizetype i) const { return *inceput()[i]; }
    const T &operator[](qsizetype i) const { return at(i); }
    const T &constFirst() const { return at(0); }
    const T &constLast() const { return at(m_numar - 1); }
    const_iterator begin() const { return const_iterator(inceput()); }
    const_iterator end() const { return const_iterator(sfarsit()); }
    const_iterator cbegin() const { return begin(); }
    const_iterator cend() const { return end(); }

    // The entries themselves, for whoever keeps them past the snapshot's life in its own form.
    QList<T> copie() const
    {
        QList<T> lista;
        lista.reserve(size());
        for (const T &intrare : *this)
            lista.append(intrare);
        return lista;
    }

    // The same entries in the same order; lists on one snapshot compare by place alone.
    bool operator==(const Pozitii &alta) const
    {
        return std::equal(inceput(), sfarsit(), alta.inceput(), alta.sfarsit(),
                          [](const T *a, const T *b) { return a == b || *a == *b; });
    }

private:
    typename QList<const T *>::const_iterator inceput() const { return m_pozitii.cbegin() + m_inceput; }
    typename QList<const T *>::const_iterator sfarsit() const { return inceput() + m_numar; }

    Sursa m_sursa;
    QList<const T *> m_pozitii;
    qsizetype m_inceput = 0;
    qsizetype m_numar = 0;
};
