#pragma once

#include <QDialog>

class QFrame;
class QLabel;
class QPushButton;

namespace wk {

// "Informações WKelmNavlor": the program's title and version, the legal
// notice, its registration statements and, when one is set, its web page as
// a link. Opened modally by the main window's "Info..." for any user; it only
// displays. OK, Enter and Escape close it.
//
// The web address is a setting (program area, section "frmAbout", key
// "PaginaWeb"), empty by default: then neither the link nor its label shows.
// Only an http or https address is opened, with the desktop's handler.
class frmAbout : public QDialog
{
    Q_OBJECT

public:
    static const QString kSeccao;       // "frmAbout"
    static const QString kChavePagina;  // "PaginaWeb"

    explicit frmAbout(QWidget *parent = nullptr);

    // Icon, centring and texts; run by the constructor.
    void Form_Load();
    // The version line: "Versão " and major.minor.revision without zero-fill.
    static QString TextoVersao(int major, int minor, int revision);

    QLabel *lblTitle = nullptr;
    QLabel *lblVersion = nullptr;
    QLabel *Label1 = nullptr;
    QLabel *lblHomePage = nullptr;
    QLabel *lblDescription = nullptr;
    QLabel *lblCR = nullptr;
    QFrame *Line1_0 = nullptr;
    QFrame *Line1_1 = nullptr;
    QPushButton *cmdOK = nullptr;

public slots:
    void cmdOK_Click();
    void lblHomePage_Click();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void realcaLigacao(bool sobre);

    QString m_pagina;
};

} // namespace wk
