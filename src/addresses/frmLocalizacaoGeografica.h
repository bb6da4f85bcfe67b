#pragma once

#include <QDialog>
#include <QString>
#include <QVariant>

class QLineEdit;
class QPushButton;

namespace wk {

// "Localização Geográfica": the latitude, longitude and altitude of a client
// address, free texts of at most 20 characters each. Abrir fills the boxes,
// shows the window modally and, when the user continued, hands the boxes'
// texts back exactly as they stand; cancelling or the close box leave the
// caller's values alone. Each call works on a fresh window: the window is
// unloaded before Abrir returns.
class frmLocalizacaoGeografica : public QDialog
{
    Q_OBJECT

public:
    static const QString kCaption; // "Localização Geográfica"
    static constexpr int kComprimento = 20;

    // The result is always empty.
    static QVariant Abrir(QString &strLatitude, QString &strLongitude, QString &strAltitude);

    // The loaded window, loading it when needed.
    static frmLocalizacaoGeografica &instance();
    static bool isLoaded();
    static void Unload();

    QLineEdit *txtLatitude = nullptr;
    QLineEdit *txtLongitude = nullptr;
    QLineEdit *txtAltitude = nullptr;
    QPushButton *cmdContinuar = nullptr;
    QPushButton *cmdCancelar = nullptr;
    // True only when the window was left with "Continua&r".
    bool blnContinuar = false;

public slots:
    void cmdContinuar_Click();
    void cmdCancelar_Click();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void reject() override;

private:
    explicit frmLocalizacaoGeografica(QWidget *parent = nullptr);
    void Form_Load();
};

} // namespace wk
