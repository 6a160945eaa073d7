// The secret store module (see platform/interfatasecrete.h).

#include "platform/interfatasecrete.h"

// glib names a struct member "signals", which Qt defines as a keyword.
#pragma push_macro("signals")
#undef signals
#include <libsecret/secret.h>
#pragma pop_macro("signals")

namespace {

// The schema for reading, writing and deleting the application's own items. With
// SECRET_SCHEMA_NONE the schema name takes part in the match, so items stored under another schema
// are not found through it.
const SecretSchema *schemaSeif()
{
    // Static, because callers receive a pointer to it; the entry with the null name ends the
    // attribute list.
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
    // With this flag the name is left out of the search, and service and account alone decide.
    // Only citeste uses it; scrie and sterge keep to the named schema.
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
    // These bytes must live as long as the table, which holds bare pointers into them.
    QByteArray serviciu;
    QByteArray cont;
    GHashTable *tabel;

    Atribute(const QString &s, const QString &c)
        : serviciu(s.toUtf8())
        , cont(c.toUtf8())
        , tabel(g_hash_table_new(g_str_hash, g_str_equal))
    {
        g_hash_table_insert(tabel, const_cast<char *>("service"), serviciu.data());
        g_hash_table_insert(tabel, const_cast<char *>("account"), cont.data());
    }
    // The table was made without functions that free keys or values, so this releases the table
    // alone.
    ~Atribute() { g_hash_table_unref(tabel); }
    // A copy would release the same table twice.
    Atribute(const Atribute &) = delete;
    Atribute &operator=(const Atribute &) = delete;
};

// Takes over a non-null error: the code and message are copied out before it is freed, so the
// caller must not touch it afterwards.
ModulSecrete::Raspuns eroareDin(GError *eroare)
{
    ModulSecrete::Raspuns raspuns;
    raspuns.esteEroare = true;
    raspuns.cod = eroare->code;
    raspuns.mesaj = QString::fromUtf8(eroare->message);
    g_error_free(eroare);
    return raspuns;
}

class SecreteLibsecret final : public ModulSecrete::Interfata
{
public:
    // Three outcomes: an error, nothing found, or gasit with the bytes.
    ModulSecrete::Raspuns citeste(const QString &serviciu, const QString &cont, bool oricareSchema) const override
    {
        Atribute atribute(serviciu, cont);
        GError *eroare = nullptr;
        SecretValue *valoare = secret_password_lookupv_binary_sync(oricareSchema ? schemaOricare() : schemaSeif(),
                                                                   atribute.tabel, nullptr, &eroare);
        if (eroare)
            return eroareDin(eroare);
        ModulSecrete::Raspuns raspuns;
        // Null without an error means that no item matched, which is not reported as a failure.
        if (!valoare)
            return raspuns;
        gsize lungime = 0;
        const gchar *date = secret_value_get(valoare, &lungime);
        raspuns.gasit = true;
        // Copied by length, so zero bytes inside a secret survive, and before the unref, which may
        // free the memory behind `date`.
        raspuns.valoare = QByteArray(date, qsizetype(lungime));
        secret_value_unref(valoare);
        return raspuns;
    }

    ModulSecrete::Raspuns scrie(const QString &serviciu, const QString &cont, const QByteArray &valoare) const override
    {
        Atribute atribute(serviciu, cont);
        // libsecret copies the bytes here; this reference is given back below whether or not the
        // store succeeds.
        SecretValue *secret = secret_value_new(valoare.constData(), valoare.size(), "application/octet-stream");
        // The label a keyring manager displays: "posta" and "ana" give "posta ana". Lookups go by
        // the attributes, not by it.
        const QByteArray eticheta = (serviciu + QLatin1Char(' ') + cont).toUtf8();
        GError *eroare = nullptr;
        // An item with the same attributes in the collection is updated, not doubled.
        secret_password_storev_binary_sync(schemaSeif(), atribute.tabel, SECRET_COLLECTION_DEFAULT,
                                           eticheta.constData(), secret, nullptr, &eroare);
        secret_value_unref(secret);
        return eroare ? eroareDin(eroare) : ModulSecrete::Raspuns{};
    }

    ModulSecrete::Raspuns sterge(const QString &serviciu, const QString &cont) const override
    {
        Atribute atribute(serviciu, cont);
        GError *eroare = nullptr;
        // The call's own result is also false when nothing matched, so only `eroare` is consulted:
        // deleting an absent item succeeds.
        secret_password_clearv_sync(schemaSeif(), atribute.tabel, nullptr, &eroare);
        return eroare ? eroareDin(eroare) : ModulSecrete::Raspuns{};
    }
};

} // namespace

extern "C" Q_DECL_EXPORT const ModulSecrete::Interfata *corvalina_interfata_secrete(int versiune)
{
    // One object without state serves all callers, who must not delete it.
    static const SecreteLibsecret interfata;
    return versiune == ModulSecrete::versiuneInterfata ? &interfata : nullptr;
}
