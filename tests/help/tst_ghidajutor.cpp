/*
 * Checks the help guide from end to end: reading its text into chapters, sections and blocks,
 * searching it, turning inline markup into styled runs, highlighting searched words, and the small
 * decisions of the reading view. Most slots come in pairs: Qt Test runs the _data slot first, then
 * calls its partner once per row, which fetches the columns by name. Structured results are
 * flattened into short strings by schitaGhid and schitaText, so a row can state its expectation as
 * plain text and a failure shows the difference. The search and chosen-chapter tests share one
 * small guide, ghidDeCautat, so a change to its text shifts the expectations of both.
 */
#include "help/ghidajutor.h"
#include "help/lecturaajutor.h"
#include "help/textajutor.h"
#include "mediudetest.h"

// Q_INIT_RESOURCE declares a function with external linkage and cannot be used inside a namespace,
// so this helper stays out of the anonymous one below.
static void initResurseGhidDeTest()
{
    Q_INIT_RESOURCE(ajutor);
}

namespace {

// The guide as an outline a reader can compare: chapters, sections (with their ids) and blocks.
QStringList schitaGhid(const GhidAjutor &ghid)
{
    QStringList linii;
    for (const GhidAjutor::Capitol &c : ghid.capitole()) {
        linii << QStringLiteral("## ") + c.titlu;
        // The "!!" lines appear only when an id breaks its rule. No expected outline contains one,
        // so a wrong id fails the comparison without each row having to spell ids out.
        if (c.id != c.titlu)
            linii << QStringLiteral("!! id diferit de titlu: ") + c.id;
        for (const GhidAjutor::Sectiune &s : c.sectiuni) {
            // A section's title is optional: text placed directly under a chapter gets a section
            // without one, whose id ends at the bar, as in "Cont|".
            linii << QStringLiteral("### ") + s.id + (s.titlu ? QString() : QStringLiteral(" (fără titlu)"));
            // A titled section's id is the chapter id, a bar and the title, as in
            // "Cont|Siguranță". The search tests rely on the same form.
            if (s.titlu && s.id != c.id + u'|' + *s.titlu)
                linii << QStringLiteral("!! id greșit");
            for (const GhidAjutor::Bloc &b : s.blocuri)
                linii << (b.lista ? QStringLiteral("• ") : QStringLiteral("¶ ")) + b.text;
        }
    }
    return linii;
}

// Runs as marks: «found», **bold**, _italic_, `code`, [text](address).
QString schitaText(const QList<TextAjutor::Bucata> &bucati)
{
    QString s;
    for (const TextAjutor::Bucata &b : bucati) {
        QString t = b.text;
        // A highlighted run prints only its guillemets, even if it is also bold, italic or code,
        // so expectations never combine the two kinds of marks.
        if (b.evidentiat) {
            t = u'«' + t + u'»';
        } else {
            if (b.cod)
                t = u'`' + t + u'`';
            if (b.aldin)
                t = QStringLiteral("**") + t + QStringLiteral("**");
            if (b.cursiv)
                t = u'_' + t + u'_';
        }
        if (!b.legatura.isEmpty())
            t = u'[' + t + QStringLiteral("](") + b.legatura + u')';
        s += t;
    }
    return s;
}

// There is no "---" line here, so reading starts at the first heading. The flag and the family
// emoji each stand in one section only, which lets a search for them have a single answer.
const char *ghidDeCautat = R"(## 1. Programări 📅
### Programarea unei postări
Alege data și ora 🇷🇴.
### Anularea
Poți anula oricând.
## 2. Conturi
### Țara contului
Contul 👩‍👩‍👧 se leagă de firmă.
### Siguranță
- Cheile stau în seif.
)";

} // namespace

class TestGhidAjutor : public QObject
{
    Q_OBJECT

private slots:
    void citireaGhidului_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("schita");

        QTest::newRow("fara linie --- se citeste de la inceput")
            << "## Cont\nText.\n### Siguranță\n- Listă 👍🏽"
            << QStringList{"## Cont", "### Cont| (fără titlu)", "¶ Text.", "### Cont|Siguranță", "• Listă 👍🏽"};
        // The separator is recognised with spaces around it, and everything up to it goes,
        // including the "# Ghid" heading.
        QTest::newRow("preambulul pana la --- dispare")
            << "# Ghid\nDespre ghid.\n  ---  \n## Primii pași\nSalut!"
            << QStringList{"## Primii pași", "### Primii pași| (fără titlu)", "¶ Salut!"};
        // Without a separator, whatever precedes the first "## " is still dropped, even a "### "
        // heading. At the other end, a titled section with no blocks is kept.
        QTest::newRow("tot ce e inaintea primului capitol dispare")
            << "Rătăcit\n- punct\n1. Numărat\n### Secțiune orfană\ntext orfan\n## A\n### Titlu gol\n"
            << QStringList{"## A", "### A|Titlu gol"};
        QTest::newRow("capitol care incepe cu ###: fara sectiune fara titlu")
            << "## A\n\n### S\nx" << QStringList{"## A", "### A|S", "¶ x"};
        // Only the first "---" ends a preamble; the later one merely closes a paragraph. Joined
        // lines lose their outer spaces and tabs, so "  doi\t\t" adds just "doi".
        QTest::newRow("randuri unite, linia goala si --- despart paragrafe")
            << "pre\n---\n## A\nunu\n  doi\t\ntrei\n\npatru\n---\ncinci"
            << QStringList{"## A", "### A| (fără titlu)", "¶ unu doi trei", "¶ patru", "¶ cinci"};
        // One or two digits, a point and a space start a paragraph of their own, and the next line
        // does not join it. "123. " has too many digits, "1.5" no space and "2024 a" no point, so
        // those three lines run together.
        QTest::newRow("randuri numerotate")
            << "## A\nÎnainte\n1. Primul pas\n12. Al doisprezecelea\n123. Prea lung\n1.5 kg de făină\n2024 a fost bun"
            << QStringList{"## A", "### A| (fără titlu)", "¶ Înainte", "¶ 1. Primul pas", "¶ 12. Al doisprezecelea",
                           "¶ 123. Prea lung 1.5 kg de făină 2024 a fost bun"};
        // A list point needs a dash followed by a space. "-lipit" and a lone "-" are plain text,
        // and text after a point opens a new paragraph instead of continuing the point.
        QTest::newRow("puncte de lista")
            << "## A\nînainte\n- Unu 🇷🇴\n-lipit\n-\ndupă"
            << QStringList{"## A", "### A| (fără titlu)", "¶ înainte", "• Unu 🇷🇴", "¶ -lipit - după"};
        QTest::newRow("alte titluri si stelute sunt text")
            << "## A\n#### patru\n##\n###\n* stea\n# unu"
            << QStringList{"## A", "### A| (fără titlu)", "¶ #### patru ## ### * stea # unu"};
        // Chapters with the same title also share their id, so code that looks a chapter up by id
        // cannot count on ids being unique.
        QTest::newRow("capitole cu acelasi titlu raman amandoua")
            << "## Țară\n### S\n## Țară\n### S"
            << QStringList{"## Țară", "### Țară|S", "## Țară", "### Țară|S"};
        QTest::newRow("ghid gol") << "" << QStringList{};
    }
    void citireaGhidului()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, schita);
        QCOMPARE(schitaGhid(GhidAjutor::dinText(text)), schita);
    }

    void ghidulLivratSeCiteste()
    {
        // The resource has to be registered before the guide is loaded without a path.
        initResurseGhidDeTest();
        const GhidAjutor ghid = GhidAjutor::incarca();
        // The chapter count is only a lower bound, so the guide can grow, but the first title is
        // compared exactly and has to change here together with the guide.
        QVERIFY(ghid.capitole().size() >= 5);
        QCOMPARE(ghid.capitole().first().titlu, QStringLiteral("1. Primii pași"));
        QVERIFY(!GhidAjutor::incarca(QStringLiteral("/nu/exista/ajutor.md")).capitole().size());
    }

    void ghidNeUtf8EsteGol()
    {
        QTemporaryDir dir;
        QFile f(dir.filePath(QStringLiteral("ajutor.md")));
        QVERIFY(f.open(QIODevice::WriteOnly));
        // The bytes FF and FE never occur in UTF-8. The heading before them is valid, yet the
        // whole guide must come out empty rather than partly read.
        f.write("## Capitol\n\xff\xfe text\n");
        f.close();
        QVERIFY(GhidAjutor::incarca(f.fileName()).capitole().isEmpty());
    }

    void reteleNumite_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("retele");
        // The result follows the order of the networks, not of the words: Instagram is named first
        // here, but facebook comes out first.
        QTest::newRow("in ordinea retelelor") << "Instagram și Facebook" << QStringList{"facebook", "instagram"};
        QTest::newRow("forma articulata") << "Pe TikTok-ul firmei" << QStringList{"tiktok"};
        QTest::newRow("google") << "Google Business Profile" << QStringList{"googleBusiness"};
        QTest::newRow("majuscule") << "LINKEDIN, YouTube" << QStringList{"youtube", "linkedin"};
        QTest::newRow("X nu se numeste") << "X (fostul Twitter)" << QStringList{};
    }
    void reteleNumite()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, retele);
        QStringList gasite;
        // The leading :: is needed because this slot has the same name as the free function and
        // hides it inside the class.
        for (Retea r : ::reteleNumite(text))
            gasite << rawValue(r);
        QCOMPARE(gasite, retele);
    }

    void cautarea_data()
    {
        QTest::addColumn<QString>("cautare");
        QTest::addColumn<QStringList>("sectiuni");
        const QString p = QStringLiteral("1. Programări 📅|");
        const QString c = QStringLiteral("2. Conturi|");
        // "programare" is part of "Programarea" but not of the chapter title, which folds to
        // "programari". Only one section matches, unlike in the next row, where the chapter title
        // brings in both.
        QTest::newRow("cuvant din titlul sectiunii") << "programare" << QStringList{p + "Programarea unei postări"};
        QTest::newRow("titlul capitolului aduce toate sectiunile")
            << "programari" << QStringList{p + "Programarea unei postări", p + "Anularea"};
        QTest::newRow("majuscule si diacritice") << "PROGRAMĂRI" << QStringList{p + "Programarea unei postări", p + "Anularea"};
        QTest::newRow("ș gaseste s") << "șeif" << QStringList{c + "Siguranță"};
        // The query uses T with cedilla and the guide T with comma below; both must fold to a
        // plain t.
        QTest::newRow("Ț gaseste t, cedila ca virgula") << "Ţara" << QStringList{c + "Țara contului"};
        QTest::newRow("doua cuvinte in orice ordine") << "seif cheile" << QStringList{c + "Siguranță"};
        // Each word is found somewhere in the guide, but in different sections, and one section
        // must hold both.
        QTest::newRow("ambele cuvinte trebuie sa fie") << "cheile anula" << QStringList{};
        QTest::newRow("parti de cuvant") << "anu oric" << QStringList{p + "Anularea"};
        // Only spaces separate words. With a tab inside, the query is one word that the guide does
        // not contain, while the two spaces in the next row act as one.
        QTest::newRow("tabul nu desparte") << "contul\tse" << QStringList{};
        QTest::newRow("spatiul desparte") << "contul  se" << QStringList{c + "Țara contului"};
        QTest::newRow("emoji") << "🇷🇴" << QStringList{p + "Programarea unei postări"};
        QTest::newRow("familie ZWJ") << "👩‍👩‍👧" << QStringList{c + "Țara contului"};
        QTest::newRow("doar spatii") << "   " << QStringList{};
        QTest::newRow("gol") << "" << QStringList{};
    }
    void cautarea()
    {
        QFETCH(QString, cautare);
        QFETCH(QStringList, sectiuni);
        const GhidAjutor ghid = GhidAjutor::dinText(QString::fromUtf8(ghidDeCautat));
        QStringList gasite;
        for (const GhidAjutor::Rezultat &r : ghid.cauta(cautare)) {
            QVERIFY(r.capitol->sectiuni.contains(*r.sectiune));
            gasite << r.sectiune->id;
        }
        QCOMPARE(gasite, sectiuni);
    }

    void capitolCurent_data()
    {
        QTest::addColumn<QString>("ales");
        QTest::addColumn<QString>("curent");
        QTest::newRow("cel ales") << "2. Conturi" << "2. Conturi";
        QTest::newRow("nimic ales: primul") << "" << "1. Programări 📅";
        QTest::newRow("capitol disparut: primul") << "3. Vechi" << "1. Programări 📅";
    }
    void capitolCurent()
    {
        QFETCH(QString, ales);
        QFETCH(QString, curent);
        const GhidAjutor ghid = GhidAjutor::dinText(QString::fromUtf8(ghidDeCautat));
        QCOMPARE(ghid.capitolCurent(ales)->id, curent);
        // An empty guide has no first chapter to fall back on, so the result is null. The line
        // above may dereference only because its guide has chapters.
        QCOMPARE(GhidAjutor().capitolCurent(ales), nullptr);
    }

    void titluFaraNumar_data()
    {
        QTest::addColumn<QString>("titlu");
        QTest::addColumn<QString>("aratat");
        QTest::newRow("o cifra") << "1. Primii pași" << "Primii pași";
        QTest::newRow("doua cifre") << "12. Conturi" << "Conturi";
        QTest::newRow("trei cifre raman") << "123. Conturi" << "123. Conturi";
        // The prefix is cut when the point and space come after one or two characters, whatever
        // these are. Characters are counted as the reader sees them: the flag in the next row
        // takes four UTF-16 units but counts as one, while in "Despre v. 2. ceva" the point comes
        // too late.
        QTest::newRow("doar pozitia conteaza") << "Ab. Conturi" << "Conturi";
        QTest::newRow("steag ca un singur caracter") << "🇷🇴. Țara" << "Țara";
        QTest::newRow("fara punct") << "Programări" << "Programări";
        QTest::newRow("punct mai departe") << "Despre v. 2. ceva" << "Despre v. 2. ceva";
    }
    void titluFaraNumar()
    {
        QFETCH(QString, titlu);
        QFETCH(QString, aratat);
        QCOMPARE(TextAjutor::titluFaraNumar(titlu), aratat);
    }

    void marcajInline_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("schita");
        QTest::newRow("aldin si cursiv") << "**gras** și *cursiv* și __tot gras__ și _tot cursiv_"
                                         << "**gras** și _cursiv_ și **tot gras** și _tot cursiv_";
        // Stars and brackets inside code are kept as text, so the whole stretch is a single code
        // run.
        QTest::newRow("cod ramane cum e scris") << "Scrie `cod *nu* [x](y)` aici" << "Scrie `cod *nu* [x](y)` aici";
        QTest::newRow("legatura ca text") << "Vezi [ghidul 📘](https://exemplu.ro/a b)" << "Vezi [ghidul 📘](https://exemplu.ro/a b)";
        QTest::newRow("aldin in legatura") << "[**Gras**](https://a.ro)" << "[**Gras**](https://a.ro)";
        QTest::newRow("stele cu spatii") << "2 * 3 * 4 = 24" << "2 * 3 * 4 = 24";
        QTest::newRow("linie jos in cuvant") << "fisier_de_comenzi.json" << "fisier_de_comenzi.json";
        // In the C++ literal "\\*" is the markdown escape \*. The backslash disappears and the
        // star stays as an ordinary character.
        QTest::newRow("scapari") << "\\*nu cursiv\\* și \\`nu cod\\`" << "*nu cursiv* și `nu cod`";
        // A marker that never closes stays in the text as typed, so no letters are lost.
        QTest::newRow("neinchis") << "**neînchis și [fără](" << "**neînchis și [fără](";
        QTest::newRow("emoji si diacritice") << "*Țară 🇷🇴 👩‍👩‍👧*" << "_Țară 🇷🇴 👩‍👩‍👧_";
    }
    void marcajInline()
    {
        QFETCH(QString, text);
        QFETCH(QString, schita);
        QCOMPARE(schitaText(TextAjutor::citesteMarkdown(text)), schita);
    }

    void evidentierea_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("cautare");
        QTest::addColumn<QString>("schita");
        // Only the matched letters are marked, not the whole word: the final "a" stays outside.
        QTest::newRow("inceput de cuvant") << "Programarea postărilor" << "programare" << "«Programare»a postărilor";
        QTest::newRow("ș ca s") << "Șterge contul" << "sterge" << "«Șterge» contul";
        QTest::newRow("Ț ca t, textul ramane cum e scris") << "Țara mea, CONECTĂRE" << "tara conectare"
                                                          << "«Țara» mea, «CONECTĂRE»";
        // A lone word of three letters is not marked, while "cont", with four, is marked in the
        // rows below. The next row shows that a phrase is marked even when made of such words, but
        // the later single "pin" is not.
        QTest::newRow("cuvinte scurte nu se marcheaza") << "Un pin nou" << "pin" << "Un pin nou";
        QTest::newRow("fraza scurta se marcheaza") << "Un pin nou, alt pin" << "pin nou" << "Un «pin nou», alt pin";
        // A match may not follow a letter. Digits and parentheses are fine before it, so "2cont"
        // is marked and "decont" is not.
        QTest::newRow("dupa cifra si paranteza, nu in cuvant")
            << "conturi, 2cont, (cont), decont" << "cont" << "«cont»uri, 2«cont», («cont»), decont";
        QTest::newRow("fraza intai, apoi cuvintele ramase")
            << "cont nou și cont vechi" << "cont nou" << "«cont nou» și «cont» vechi";
        // Emoji take several UTF-16 units, so positions found in the folded text must be mapped
        // back to the original. Otherwise the marks after them would slide onto the wrong letters.
        QTest::newRow("dupa emoji literele raman aceleasi")
            << "👩‍👩‍👧 Programare ❤️ contul 👍🏽final" << "programare contul final"
            << "👩‍👩‍👧 «Programare» ❤️ «contul» 👍🏽«final»";
        // Here ș is an s followed by a combining comma, two units that fold to one letter. The
        // mark has to include the combining sign instead of cutting the letter in two.
        QTest::newRow("diacritice descompuse") << "s\u0326terge ș\u0301i mai departe" << "sterge"
                                               << "«s\u0326terge» ș\u0301i mai departe";
        // A highlight splits a styled run: "Setări" becomes its own run and the rest of the phrase
        // stays italic.
        QTest::newRow("marcajul inlocuieste aldinul si cursivul")
            << "Apasă **Programează** sau *Setări → Cere PIN*" << "programeaza setari"
            << "Apasă «Programează» sau «Setări»_ → Cere PIN_";
        QTest::newRow("spatii si taburi la capete nu conteaza") << "Contul meu" << " \tcontul\t " << "«Contul» meu";
        QTest::newRow("nimic de cautat") << "**Contul** meu" << "" << "**Contul** meu";
    }
    void evidentierea()
    {
        QFETCH(QString, text);
        QFETCH(QString, cautare);
        QFETCH(QString, schita);
        const QList<TextAjutor::Bucata> bucati = TextAjutor::textEvidentiat(text, cautare);
        QCOMPARE(schitaText(bucati), schita);
        // Marks only style the text: every letter is still there, in its place.
        QCOMPARE(TextAjutor::textVizibil(bucati), TextAjutor::textVizibil(TextAjutor::citesteMarkdown(text)));
    }

    void legaturiDeschise_data()
    {
        QTest::addColumn<QString>("adresa");
        QTest::addColumn<bool>("deschisa");
        QTest::newRow("https") << "https://corvalina-studio.ro/comenzi" << true;
        QTest::newRow("http") << "http://corvalina-studio.ro" << false;
        QTest::newRow("fisier") << "file:///etc/passwd" << false;
        QTest::newRow("script") << "javascript:alert(1)" << false;
        QTest::newRow("fara gazda") << "https:///cale" << false;
        QTest::newRow("relativa") << "comenzi.html" << false;
    }
    void legaturiDeschise()
    {
        QFETCH(QString, adresa);
        QFETCH(bool, deschisa);
        QCOMPARE(TextAjutor::legaturaDeschisa(adresa), deschisa);
    }

    void rezumat_data()
    {
        QTest::addColumn<int>("numar");
        QTest::addColumn<QString>("cautare");
        QTest::addColumn<QString>("text");
        QTest::newRow("unul") << 1 << "cont" << "1 loc pentru „cont”";
        QTest::newRow("doua") << 2 << "cont" << "2 locuri pentru „cont”";
        QTest::newRow("douazeci si unu") << 21 << "cont" << "21 locuri pentru „cont”";
        // The query is shown exactly as typed, outer spaces included. Its "%1" must survive too,
        // which a further arg() call on the already filled text would not allow.
        QTest::newRow("nimic, cautarea ca scrisa") << 0 << " Țară 🇷🇴 %1 " << "Nimic găsit pentru „ Țară 🇷🇴 %1 ”.";
    }
    void rezumat()
    {
        QFETCH(int, numar);
        QFETCH(QString, cautare);
        QFETCH(QString, text);
        QCOMPARE(LecturaAjutor::rezumat(numar, cautare), text);
    }

    void cautareActiva_data()
    {
        QTest::addColumn<QString>("cautare");
        QTest::addColumn<bool>("activa");
        QTest::newRow("gol") << "" << false;
        // A non-breaking space counts as blank like spaces and tabs, but a newline, in the next
        // row, makes the search active.
        QTest::newRow("spatii, taburi, spatiu fara rupere") << " \t\u00a0 " << false;
        QTest::newRow("rand nou conteaza") << "\n" << true;
        QTest::newRow("text") << "  ș " << true;
    }
    void cautareActiva()
    {
        QFETCH(QString, cautare);
        QFETCH(bool, activa);
        QCOMPARE(LecturaAjutor::cautareActiva(cautare), activa);
    }

    void capitolCitit_data()
    {
        QTest::addColumn<QList<double>>("pozitii"); // of the three chapters; NaN = not reported
        QTest::addColumn<QString>("citit");
        // The list needs a slot for each chapter, so NaN marks the gaps; the test then leaves
        // those chapters out of the map.
        const double lipsa = qQNaN();
        QTest::newRow("nimic sus: primul") << QList<double>{300, 900, 1500} << "A";
        // The chapter being read is the last one, in guide order, whose position is at most 200.
        // Here -500 and 200 qualify and 800 does not, giving B.
        QTest::newRow("exact 200 conteaza") << QList<double>{-500, 200, 800} << "B";
        QTest::newRow("ultimul trecut de sus") << QList<double>{-900, -300, 150} << "C";
        QTest::newRow("fara raport: primul") << QList<double>{lipsa, lipsa, lipsa} << "A";
        // B is skipped for lack of a position and 201 is just past the limit, so the answer falls
        // back to A.
        QTest::newRow("raport lipsa la mijloc") << QList<double>{-100, lipsa, 201} << "A";
    }
    void capitolCitit()
    {
        QFETCH(QList<double>, pozitii);
        QFETCH(QString, citit);
        const GhidAjutor ghid = GhidAjutor::dinText(QStringLiteral("## A\nx\n## B\ny\n## C\nz"));
        QHash<QString, double> harta;
        const QStringList id{"A", "B", "C"};
        for (int i = 0; i < 3; ++i)
            if (!qIsNaN(pozitii.at(i)))
                harta.insert(id.at(i), pozitii.at(i));
        QCOMPARE(LecturaAjutor::capitolCitit(ghid, harta), std::optional<QString>(citit));
        // With no chapters there is nothing to name, even though the map still holds positions.
        QCOMPARE(LecturaAjutor::capitolCitit(GhidAjutor(), harta), std::nullopt);
    }
};

// The .moc include has to follow, because a Q_OBJECT class defined in a .cpp file gets its
// meta-object code only from there.
CORVALINA_TEST_MAIN(TestGhidAjutor)
#include "tst_ghidajutor.moc"
