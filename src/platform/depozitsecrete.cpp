/*
 * Reads, stores and deletes byte values in the desktop's secret store through libsecret's blocking
 * calls. Each operation builds a GLib attribute table from the service and account texts, makes
 * one library call with it, and turns a reported GError into an EroareSeif. Both reads go through
 * one helper and differ only in the schema they pass, while storing and deleting use the
 * application's own schema.
 */
#include "platform/depozitsecrete.h"

#include "platform/eroare.h"

// glib names a struct member "signals", which Qt defines as a keyword; the keyword comes back
// after, for whatever this file is compiled together with.
#pragma push_macro("signals")
#undef signals
#include <libsecret/secret.h>
#pragma pop_macro("signals")

namespace {

const SecretSchema *schema()
{
    // Without flags libsecret matches the schema name as well as the attributes, so renaming it
    // would hide the items already stored. The null entry ends the attribute list.
    static const SecretSchema s = {
        "ro.corvalina.social.Seif",
        SECRET_SCHEMA_NONE,
        {
            {"service", SECRET_SCHEMA_ATTRIBUTE_STRING},
            {"account", SECRET_SCHEMA_ATTRIBUTE_STRING},
            {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING},
        },
        0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
    };
    return &s;
}

// The same attributes, matched on items of any schema.
const SecretSchema *schemaOricare()
{
    static const SecretSchema s = {
        "ro.corvalina.social.Extern",
        SECRET_SCHEMA_DONT_MATCH_NAME,
        {
            {"service", SECRET_SCHEMA_ATTRIBUTE_STRING},
            {"account", SECRET_SCHEMA_ATTRIBUTE_STRING},
            {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING},
        },
        0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
    };
    return &s;
}

// Owns the attribute table for one call; libsecret only borrows the strings.
struct Atribute
{
    QByteArray serviciu;
    QByteArray cont;
    GHashTable *tabel;

    Atribute(const QString &s, const QString &c)
        : serviciu(s.toUtf8())
        , cont(c.toUtf8())
        , tabel(g_hash_table_new(g_str_hash, g_str_equal))
    {
        // The table is created without destroy functions: it holds bare pointers into the two byte
        // arrays, which must stay unchanged while it is in use.
        g_hash_table_insert(tabel, const_cast<char *>("service"), serviciu.data());
        g_hash_table_insert(tabel, const_cast<char *>("account"), cont.data());
    }
    ~Atribute() { g_hash_table_unref(tabel); }
    // A copy would release the same table twice.
    Atribute(const Atribute &) = delete;
    Atribute &operator=(const Atribute &) = delete;
};

// Takes over the GError: code and message are copied out before it is freed, and only then is the
// exception thrown.
[[noreturn]] void arunca(GError *eroare)
{
    const qint32 cod = eroare->code;
    const QString mesaj = QString::fromUtf8(eroare->message);
    g_error_free(eroare);
    throw EroareSeif(cod, mesaj);
}

std::optional<QByteArray> citesteCu(const SecretSchema *schema, const QString &serviciu, const QString &cont)
{
    Atribute atribute(serviciu, cont);
    GError *eroare = nullptr;
    SecretValue *valoare = secret_password_lookupv_binary_sync(schema, atribute.tabel, nullptr, &eroare);
    if (eroare)
        arunca(eroare);
    // Null without an error means no matching item; a stored value of zero length still returns an
    // engaged optional.
    if (!valoare)
        return std::nullopt;
    gsize lungime = 0;
    const gchar *date = secret_value_get(valoare, &lungime);
    // Copied by explicit length, so zero bytes inside the value survive, and before the unref,
    // because the pointer belongs to the secret.
    QByteArray rezultat(date, qsizetype(lungime));
    secret_value_unref(valoare);
    return rezultat;
}

} // namespace

std::optional<QByteArray> DepozitSecrete::citeste(const QString &serviciu, const QString &cont)
{
    return citesteCu(schema(), serviciu, cont);
}

std::optional<QByteArray> DepozitSecrete::citesteDinAfara(const QString &serviciu, const QString &cont)
{
    return citesteCu(schemaOricare(), serviciu, cont);
}

void DepozitSecrete::scrie(const QString &serviciu, const QString &cont, const QByteArray &valoare)
{
    Atribute atribute(serviciu, cont);
    SecretValue *secret = secret_value_new(valoare.constData(), valoare.size(), "application/octet-stream");
    // A label for people browsing the keyring; lookups go by the attributes alone.
    const QByteArray eticheta = (serviciu + QLatin1Char(' ') + cont).toUtf8();
    GError *eroare = nullptr;
    secret_password_storev_binary_sync(schema(), atribute.tabel, SECRET_COLLECTION_DEFAULT,
                                       eticheta.constData(), secret, nullptr, &eroare);
    // Released before the error check, since arunca does not return and the secret would leak.
    secret_value_unref(secret);
    if (eroare)
        arunca(eroare);
}

void DepozitSecrete::sterge(const QString &serviciu, const QString &cont)
{
    Atribute atribute(serviciu, cont);
    GError *eroare = nullptr;
    // The result, which tells whether something was removed, is ignored; only a set error throws.
    secret_password_clearv_sync(schema(), atribute.tabel, nullptr, &eroare);
    if (eroare)
        arunca(eroare);
}
