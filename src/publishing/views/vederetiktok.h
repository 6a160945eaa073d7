#pragma once

#include "publishing/staretiktok.h"

#include <QImage>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

class QCheckBox;
class QLabel;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QToolButton;
class QVBoxLayout;
class AvatarTikTok;
class PrevizualizareTikTok;
class RotitaTikTok;
class SimbolTikTok;

// The whole content of the TikTok window: the account, the film with its cover, the caption, the
// audience, the interactions, the commercial disclosure, the consent line and the buttons; in
// place of the form, the phases of reading, sending and TikTok's answer. Every choice is written
// into the state; "Postează" only calls its `trimite`.
class VedereTikTok : public QWidget
{
    Q_OBJECT

public:
    using Deschide = std::function<void(const QUrl &)>;

    // `deschide` opens a web address; by default the user's browser.
    VedereTikTok(std::shared_ptr<StareEcranTikTok> stare, std::function<void()> inchide,
                 QWidget *parinte = nullptr, Deschide deschide = {});

    StareEcranTikTok &stare() const { return *m_stare; }
    // The cover frame once made; the preview shows it until play is pressed.
    const std::optional<QImage> &coperta() const { return m_coperta; }
    bool reda() const { return m_reda; }

    // The window's accent colour.
    static QColor accent();
    static QString etichetaVizibilitate(std::optional<PublicareTikTok::Vizibilitate> vizibilitate);
    // The account line: the display name, then "  ·  @" and the user name when there is one.
    static QString textCont(const PublicareTikTok::InfoCont &info);
    // The consent line as Markdown.
    static QString textAcord(bool comercial, bool sponsorizat);
    static QString textContor(const QString &text);
    static constexpr int limitaText = 2200;

    // Inside a scroll area the view keeps its width and takes the height its content asks for.
    void potrivesteInaltimea();

protected:
    bool event(QEvent *eveniment) override;
    void keyPressEvent(QKeyEvent *eveniment) override;

private:
    QWidget *construiesteAntet();
    QWidget *construiesteFormular();
    QWidget *construiesteSubsol();
    QWidget *sectiune(const QString &titlu, QWidget *continut, int spatiu);
    void reimprospateaza();
    void refaMeniul();
    void incarcaCoperta();
    void incarcaAvatar();
    void apasaImplicit();

    std::shared_ptr<StareEcranTikTok> m_stare;
    std::function<void()> m_inchide;
    Deschide m_deschide;
    std::optional<QImage> m_coperta;
    bool m_reda = false;
    bool m_copertaCeruta = false;
    std::optional<QUrl> m_avatarCerut;

    AvatarTikTok *m_avatar = nullptr;
    QLabel *m_cont = nullptr;

    QWidget *m_citire = nullptr;
    QWidget *m_avertisment = nullptr;
    QLabel *m_textAvertisment = nullptr;
    QWidget *m_formular = nullptr;
    QWidget *m_gata = nullptr;
    QLabel *m_textGata = nullptr;
    QPushButton *m_deschidePeTikTok = nullptr;
    QWidget *m_neconfirmat = nullptr;

    PrevizualizareTikTok *m_previzualizare = nullptr;
    QLabel *m_durata = nullptr;
    QPlainTextEdit *m_text = nullptr;
    QLabel *m_contor = nullptr;
    QToolButton *m_public = nullptr;
    QMenu *m_meniuPublic = nullptr;
    QCheckBox *m_comentarii = nullptr;
    QCheckBox *m_duet = nullptr;
    QCheckBox *m_stitch = nullptr;
    QLabel *m_notaOprite = nullptr;
    QCheckBox *m_comercial = nullptr;
    QWidget *m_grupComercial = nullptr;
    QCheckBox *m_brandulTau = nullptr;
    QCheckBox *m_sponsorizat = nullptr;
    QLabel *m_eticheta = nullptr;
    QLabel *m_notaSponsorizat = nullptr;

    QLabel *m_eroare = nullptr;
    QLabel *m_acord = nullptr;
    RotitaTikTok *m_rotita = nullptr;
    QLabel *m_progres = nullptr;
    QLabel *m_motiv = nullptr;
    QPushButton *m_renunta = nullptr;
    QPushButton *m_posteaza = nullptr;
    QPushButton *m_reincearca = nullptr;
    QPushButton *m_inchideButon = nullptr;
};
