#include "ContenutoIni.h"

#include "Win1252.h"

namespace
{

bool spazio(QChar c)
{
    // The blanks of the profile calls, plus the end-of-file mark some old editors leave.
    switch (c.unicode()) {
    case ' ':
    case '\t':
    case '\n':
    case '\v':
    case '\f':
    case '\r':
    case 0x1A:
        return true;
    default:
        return false;
    }
}

QStringView senzaSpaziIniziali(QStringView testo)
{
    qsizetype i = 0;
    while (i < testo.size() && spazio(testo[i])) {
        ++i;
    }
    return testo.mid(i);
}

} // namespace

QStringView ContenutoIni::senzaSpazi(QStringView testo)
{
    testo = senzaSpaziIniziali(testo);
    qsizetype n = testo.size();
    while (n > 0 && spazio(testo[n - 1])) {
        --n;
    }
    return testo.left(n);
}

QString ContenutoIni::piega(QStringView nome)
{
    return senzaSpazi(nome).toString().toCaseFolded();
}

ContenutoIni::ContenutoIni(const QByteArray &byte)
{
    qsizetype inizio = 0;
    bool primaFine = true;
    while (inizio < byte.size()) {
        const qsizetype a = byte.indexOf('\n', inizio);
        if (a < 0) {
            righe_.append(analizza(byte.mid(inizio), {}));
            break;
        }
        const bool cr = a > inizio && byte[a - 1] == '\r';
        const qsizetype lunghezza = a - inizio - (cr ? 1 : 0);
        righe_.append(analizza(byte.mid(inizio, lunghezza), cr ? "\r\n" : "\n"));
        if (primaFine) {
            // New lines follow the file's own convention.
            fineRiga_ = righe_.last().fine;
            primaFine = false;
        }
        inizio = a + 1;
    }
    indicizza();
}

ContenutoIni::Riga ContenutoIni::analizza(QByteArray testo, QByteArray fine)
{
    Riga r;
    r.testo = std::move(testo);
    r.fine = std::move(fine);
    const QString riga = Win1252::decodifica(r.testo);
    const QStringView t = senzaSpazi(riga);
    if (t.isEmpty()) {
        return r;
    }
    if (t.front() == u';') {
        r.tipo = Tipo::Commento;
        return r;
    }
    if (t.front() == u'[') {
        const qsizetype chiusa = t.indexOf(u']');
        if (chiusa > 0) {
            r.tipo = Tipo::Sezione;
            r.nome = senzaSpazi(t.mid(1, chiusa - 1)).toString();
            r.piegato = r.nome.toCaseFolded();
            return r;
        }
    }
    r.tipo = Tipo::Chiave;
    const qsizetype uguale = riga.indexOf(u'=');
    if (uguale < 0) {
        r.nome = t.toString();
    } else {
        r.nome = senzaSpazi(QStringView(riga).left(uguale)).toString();
        const QStringView dopo = senzaSpaziIniziali(QStringView(riga).mid(uguale + 1));
        r.inizioValore = riga.size() - dopo.size();
        r.valore = senzaSpazi(dopo).toString();
    }
    r.piegato = r.nome.toCaseFolded();
    return r;
}

void ContenutoIni::indicizza()
{
    sezioni_.clear();
    perNome_.clear();
    DatiSezione *corrente = nullptr;
    for (const Riga &r : std::as_const(righe_)) {
        if (r.tipo == Tipo::Sezione) {
            auto it = perNome_.constFind(r.piegato);
            if (it == perNome_.cend()) {
                it = perNome_.insert(r.piegato, sezioni_.size());
                sezioni_.append(DatiSezione{r.nome, {}, {}});
            }
            corrente = &sezioni_[*it];
        } else if (r.tipo == Tipo::Chiave && corrente && !corrente->valori.contains(r.piegato)) {
            corrente->chiavi.append(r.nome);
            corrente->valori.insert(r.piegato, r.valore);
        }
    }
}

std::optional<QString> ContenutoIni::valore(QStringView sezione, QStringView chiave) const
{
    const auto s = perNome_.constFind(piega(sezione));
    if (s == perNome_.cend()) {
        return std::nullopt;
    }
    const DatiSezione &dati = sezioni_[*s];
    const auto v = dati.valori.constFind(piega(chiave));
    if (v == dati.valori.cend()) {
        return std::nullopt;
    }
    return *v;
}

QStringList ContenutoIni::sezioni() const
{
    QStringList nomi;
    nomi.reserve(sezioni_.size());
    for (const DatiSezione &s : sezioni_) {
        nomi.append(s.nome);
    }
    return nomi;
}

QStringList ContenutoIni::chiavi(QStringView sezione) const
{
    const auto s = perNome_.constFind(piega(sezione));
    return s == perNome_.cend() ? QStringList() : sezioni_[*s].chiavi;
}

QList<std::pair<qsizetype, qsizetype>> ContenutoIni::intervalli(const QString &piegato) const
{
    QList<std::pair<qsizetype, qsizetype>> trovati;
    for (qsizetype i = 0; i < righe_.size(); ++i) {
        if (righe_[i].tipo != Tipo::Sezione) {
            continue;
        }
        if (!trovati.isEmpty() && trovati.last().second < 0) {
            trovati.last().second = i;
        }
        if (righe_[i].piegato == piegato) {
            trovati.append({i, -1});
        }
    }
    if (!trovati.isEmpty() && trovati.last().second < 0) {
        trovati.last().second = righe_.size();
    }
    return trovati;
}

ContenutoIni::Riga ContenutoIni::nuovaRiga(const QString &testo) const
{
    // The caller has checked that the text is storable.
    return analizza(Win1252::codifica(testo).value_or(QByteArray()), fineRiga_);
}

void ContenutoIni::inserisci(qsizetype posizione, const QString &testo)
{
    if (posizione > 0 && righe_[posizione - 1].fine.isEmpty()) {
        righe_[posizione - 1].fine = fineRiga_;
    }
    righe_.insert(posizione, nuovaRiga(testo));
}

bool ContenutoIni::imposta(QStringView sezione, QStringView chiave, QStringView valore)
{
    const QString nomeSezione = senzaSpazi(sezione).toString();
    const QString nomeChiave = senzaSpazi(chiave).toString();
    // Like the profile call, leading blanks of the value are not written.
    const QString testoValore = senzaSpaziIniziali(valore).toString();
    const QString piegatoChiave = nomeChiave.toCaseFolded();
    const auto trovate = intervalli(nomeSezione.toCaseFolded());

    for (const auto &[inizio, fine] : trovate) {
        for (qsizetype i = inizio + 1; i < fine; ++i) {
            Riga &r = righe_[i];
            if (r.tipo != Tipo::Chiave || r.piegato != piegatoChiave) {
                continue;
            }
            if (r.inizioValore >= 0 && r.valore == senzaSpazi(testoValore)) {
                return false;
            }
            // Keep the key as spelled in the file and the blanks around "=".
            const QString riga = Win1252::decodifica(r.testo);
            const QString nuova =
                r.inizioValore >= 0 ? riga.left(r.inizioValore) + testoValore : riga + u'=' + testoValore;
            const QByteArray fineOriginale = r.fine;
            r = nuovaRiga(nuova);
            r.fine = fineOriginale;
            indicizza();
            return true;
        }
    }

    const QString rigaChiave = nomeChiave + u'=' + testoValore;
    if (!trovate.isEmpty()) {
        // After the last key of the section, so that the blank lines and comments that
        // lead into the next section stay with it.
        const auto [inizio, fine] = trovate.first();
        qsizetype dopo = inizio + 1;
        for (qsizetype i = inizio + 1; i < fine; ++i) {
            if (righe_[i].tipo == Tipo::Chiave) {
                dopo = i + 1;
            }
        }
        inserisci(dopo, rigaChiave);
    } else {
        if (!righe_.isEmpty() && righe_.last().tipo != Tipo::Vuota) {
            inserisci(righe_.size(), QString());
        }
        inserisci(righe_.size(), u'[' + nomeSezione + u']');
        inserisci(righe_.size(), rigaChiave);
    }
    indicizza();
    return true;
}

bool ContenutoIni::cancellaChiave(QStringView sezione, QStringView chiave)
{
    const QString piegatoChiave = piega(chiave);
    const auto trovate = intervalli(piega(sezione));
    bool cambiato = false;
    // Backwards, so that removing lines does not move the ranges still to visit.
    for (auto s = trovate.crbegin(); s != trovate.crend(); ++s) {
        for (qsizetype i = s->second - 1; i > s->first; --i) {
            if (righe_[i].tipo == Tipo::Chiave && righe_[i].piegato == piegatoChiave) {
                righe_.removeAt(i);
                cambiato = true;
            }
        }
    }
    if (cambiato) {
        indicizza();
    }
    return cambiato;
}

bool ContenutoIni::cancellaSezione(QStringView sezione)
{
    const auto trovate = intervalli(piega(sezione));
    for (auto s = trovate.crbegin(); s != trovate.crend(); ++s) {
        righe_.remove(s->first, s->second - s->first);
    }
    if (trovate.isEmpty()) {
        return false;
    }
    indicizza();
    return true;
}

QByteArray ContenutoIni::byte() const
{
    QByteArray tutto;
    for (const Riga &r : righe_) {
        tutto += r.testo;
        tutto += r.fine;
    }
    return tutto;
}
