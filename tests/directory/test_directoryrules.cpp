/*
 * Pins down the rules of the directory that need no database: how typed fields are stored, which
 * calls and addresses are accepted, the country of a call, the layout of result lines and the web
 * addresses built from a station. Most tests are pairs, where a _data() function lists rows and
 * the test of the same name fetches the columns by name and checks one function, so a new case is
 * a new row. The tests share no state and can run in any order. Messages are compared with their
 * Dutch text, so a change of wording has to be made here too.
 */
#include "directory/callcountry.h"
#include "directory/callrule.h"
#include "directory/emailrule.h"
#include "directory/normalforms.h"
#include "directory/resultlist.h"
#include "directory/searchchooser.h"
#include "directory/weblookup.h"
#include "fakeplatform.h"
#include "platform/services.h"

#include <QUrl>
#include <QtTest>

using namespace directory;

class DirectoryRulesTest : public QObject {
    Q_OBJECT

private slots:
    // Each row gives the field before and after an edit, then the text and cursor that must remain
    // under a limit of 255. It is the inserted part that gives way; the text around it stays
    // whole.
    void insertionsHeldToTheLimit_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("after");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("cursor");
        const QString a250(250, QLatin1Char('a'));
        const QString x300(300, QLatin1Char('x'));
        QTest::newRow("fits whole") << "ab" << "abXYZ" << "abXYZ" << 5;
        // 250 characters are there, so 5 of the 300 pasted ones fit and the cursor ends at 255.
        QTest::newRow("long paste at the end is cut") << a250 << a250 + x300 << a250 + "xxxxx" << 255;
        // "begin-eind" takes 10 places, which leaves 245. The cursor stands behind the inserted
        // part, at 6 + 245 = 251, not at the end of the text.
        QTest::newRow("long paste in the middle") << "begin-eind" << "begin-" + x300 + "eind"
                                                  << "begin-" + QString(245, 'x') + "eind" << 251;
        // The three selected characters are replaced and give their room back: 255 - 250 leaves 5,
        // not 2.
        QTest::newRow("paste over a selection") << a250 + "SEL" << a250 + x300 << a250 + "xxxxx" << 255;
        QTest::newRow("paste into an empty field") << "" << x300 << QString(255, 'x') << 255;
        QTest::newRow("full field takes nothing") << QString(255, 'a') << QString(255, 'a') + "b" << QString(255, 'a') << 255;
        // A stored text of 300 is already over the limit. It is not cut down to 255; just the
        // addition is refused.
        QTest::newRow("longer stored text takes nothing") << x300 << x300 + "y" << x300 << 300;
        // The pasted character takes two UTF-16 units and one place is free. Half of it would be
        // broken text, so nothing goes in and the field stays at 254.
        QTest::newRow("no half character") << QString(254, 'a') << QString(254, 'a') + QString::fromUtf8("\xf0\x9f\x93\xbb")
                                           << QString(254, 'a') << 254;
    }
    void insertionsHeldToTheLimit()
    {
        QFETCH(QString, before);
        QFETCH(QString, after);
        QFETCH(QString, text);
        QFETCH(int, cursor);
        const LimitedEdit limited = limitInsertion(before, after, 255);
        QCOMPARE(limited.text, text);
        QCOMPARE(limited.cursor, cursor);
    }

    void postcodeForm_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored");
        // An empty postcode is stored as one blank, not as an empty text.
        QTest::newRow("empty becomes one blank") << "" << " ";
        QTest::newRow("six without blank") << "1234ab" << "1234 AB";
        QTest::newRow("already in form") << "1234 AB" << "1234 AB";
        // The blanks around go first; then the blank is set after the four digits and the letters
        // become capitals.
        QTest::newRow("blanks around") << "  2511cv " << "2511 CV";
    }
    void postcodeForm()
    {
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        // Qualified because the test slot has the same name: without directory:: the call would
        // find the member function. The same holds for the other tests named after their function.
        QCOMPARE(directory::postcodeForm(typed), stored);
    }

    void dutchPostcodesAreTold_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("dutch");
        QTest::newRow("digits and letters") << "1234AB" << true;
        // Small letters and blanks around do not matter, and one blank between digits and letters
        // is allowed; the row with two blanks is refused.
        QTest::newRow("with blank, lower case") << " 2511 cv " << true;
        QTest::newRow("first digit 0") << "0123AB" << false;
        QTest::newRow("German") << "40210" << false;
        QTest::newRow("Belgian") << "2000" << false;
        QTest::newRow("British") << "SW1A 1AA" << false;
        QTest::newRow("two blanks") << "1234  AB" << false;
        QTest::newRow("empty") << "" << false;
    }
    void dutchPostcodesAreTold()
    {
        QFETCH(QString, text);
        QFETCH(bool, dutch);
        QCOMPARE(directory::isDutchPostcode(text), dutch);
    }

    // Empty: a call; otherwise why not.
    void callRule_data()
    {
        QTest::addColumn<QString>("call");
        QTest::addColumn<QString>("problem");
        // The text for a call whose characters are all allowed but whose parts do not fit. Wrong
        // characters are reported instead of the shape, as the rows from "pa3abc" on show.
        const QString shape = QStringLiteral("is geen call: een call is een voorvoegsel, een cijfer en letters (zoals PA3ABC), "
                                             "eventueel met /P of PA/ erbij");
        // These must give no problem. They hold the outer cases: a prefix of one letter (K1A), one
        // that begins with a digit (3DA0XX), several digits in a row (PA99999M), and a designator
        // in front, behind or on both sides.
        for (const char *good : {"PA3ABC", "PD0X", "PA100NL", "ON4ABC", "DL1XYZ", "2E0ABC", "M0ABC", "E71A", "3DA0XX",
                                 "9A1A", "K1A", "PA3ABC/P", "PA/DL1ABC", "ON/PA3ABC/MM", "DL1ABC/QRP", "PA99999M"})
            QTest::newRow(good) << QString::fromLatin1(good) << QString();
        QTest::newRow("empty") << "" << "geen call";
        QTest::newRow("letters only") << "XYZ" << "\"XYZ\" " + shape;
        QTest::newRow("ends in a digit") << "PA3" << "\"PA3\" " + shape;
        QTest::newRow("digits only") << "1234" << "\"1234\" " + shape;
        // Three letters before the digit are refused, though 3DA0XX passes with its digit in
        // front.
        QTest::newRow("three letters before the digit") << "ABC1D" << "\"ABC1D\" " + shape;
        QTest::newRow("empty designator") << "PA3ABC/" << "\"PA3ABC/\" " + shape;
        // A designator of three characters, /QRP, passes above; this one of eight does not.
        QTest::newRow("long designator") << "PA3ABC/PORTABLE" << "\"PA3ABC/PORTABLE\" " + shape;
        // Three parts are accepted above, as in ON/PA3ABC/MM; a fourth is too many.
        QTest::newRow("four parts") << "PA/PA3ABC/P/M" << "\"PA/PA3ABC/P/M\" " + shape;
        // Each wrong character is named once, in order of first appearance: the second "a" is not
        // repeated. Small letters count as wrong, so a call has to be put into capitals before
        // this check.
        QTest::newRow("lower case is not the field's form") << "pa3abc" << "\"pa3abc\" is geen call: \"p\", \"a\", \"b\", \"c\" horen niet in een call";
        QTest::newRow("separators") << "PA1;X,Y" << "\"PA1;X,Y\" is geen call: \";\", \",\" horen niet in een call";
        // A blank would be hard to see between quotes, so it is named by the word "spatie".
        QTest::newRow("blank and accents") << "PA3 ÄÖ" << "\"PA3 ÄÖ\" is geen call: spatie, \"Ä\", \"Ö\" horen niet in een call";
        // With a single wrong character the verb is singular, "hoort" instead of "horen".
        QTest::newRow("one strange character") << "PA3-ABC" << "\"PA3-ABC\" is geen call: \"-\" hoort niet in een call";
        // A control character is told by its code point, since it has no visible form.
        QTest::newRow("tab") << "PA3\tABC" << "\"PA3\tABC\" is geen call: U+0009 hoort niet in een call";
    }
    void callRule()
    {
        QFETCH(QString, call);
        QFETCH(QString, problem);
        QCOMPARE(directory::callProblem(call), problem);
    }

    // The country table of the call prefixes, one row per block.
    void callCountry_data()
    {
        // An empty country means that the prefix is not in the table. Nederland is the one name
        // not written in capitals.
        QTest::addColumn<QString>("call");
        QTest::addColumn<QString>("country");
        QTest::newRow("PA") << "PA3ABC" << "Nederland";
        QTest::newRow("PD") << "PD0XYZ" << "Nederland";
        QTest::newRow("PI") << "PI4NYM" << "Nederland";
        // Rows like this, and those for OU, DU and LY, take a prefix that shares its first letter
        // with a listed one but lies outside its block.
        QTest::newRow("PJ is the Caribbean") << "PJ2T" << "";
        QTest::newRow("ON") << "ON4ABC" << "BELGIE";
        QTest::newRow("OT") << "OT9X" << "BELGIE";
        QTest::newRow("OU is Denmark") << "OU1A" << "";
        QTest::newRow("DA") << "DA0HQ" << "DUITSLAND";
        QTest::newRow("DL") << "DL1ABC" << "DUITSLAND";
        QTest::newRow("DR") << "DR1A" << "DUITSLAND";
        QTest::newRow("DU is the Philippines") << "DU1ABC" << "";
        QTest::newRow("Y2") << "Y21ABC" << "DUITSLAND";
        QTest::newRow("LX") << "LX1AB" << "LUXEMBURG";
        QTest::newRow("LY is Lithuania") << "LY1AB" << "";
        QTest::newRow("F") << "F5ABC" << "FRANKRIJK";
        QTest::newRow("TM") << "TM5X" << "FRANKRIJK";
        QTest::newRow("TK") << "TK5AB" << "FRANKRIJK";
        QTest::newRow("G") << "G4ABC" << "ENGELAND";
        QTest::newRow("M") << "M0ABC" << "ENGELAND";
        QTest::newRow("2E") << "2E0ABC" << "ENGELAND";
        // The second letter has to be looked at before G or M alone counts as England: GM3ABC is
        // Scotland, while G4ABC and M0ABC have a digit there.
        QTest::newRow("GM") << "GM3ABC" << "SCHOTLAND";
        QTest::newRow("MM") << "MM0ABC" << "SCHOTLAND";
        QTest::newRow("GW") << "GW4ABC" << "WALES";
        QTest::newRow("GI") << "GI4ABC" << "NOORD-IERLAND";
        QTest::newRow("GD") << "GD4ABC" << "ISLE OF MAN";
        QTest::newRow("GJ") << "GJ4ABC" << "JERSEY";
        QTest::newRow("GU") << "GU4ABC" << "GUERNSEY";
        QTest::newRow("2W") << "2W0ABC" << "WALES";
        QTest::newRow("W is elsewhere") << "W1AW" << "";
        // The designator in front decides: PA gives Nederland although the call itself is German.
        // The /P behind a call, in the next row, changes nothing.
        QTest::newRow("designator before the call") << "PA/DL1ABC" << "Nederland";
        QTest::newRow("designator after the call") << "DL1ABC/P" << "DUITSLAND";
        // Small letters are accepted here, unlike in callProblem().
        QTest::newRow("lower case") << "on4abc" << "BELGIE";
        QTest::newRow("empty") << "" << "";
    }
    void callCountry()
    {
        QFETCH(QString, call);
        QFETCH(QString, country);
        QCOMPARE(directory::callCountry(call), country);
    }

    void gridForm_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<bool>("tooShort");
        // Empty is a valid grid, not a short one.
        QTest::newRow("empty") << "" << "" << false;
        QTest::newRow("six") << "jo32CD" << "JO32cd" << false;
        // From "jo32cdef" the first four and the last two characters stay, so the "cd" between
        // them is dropped.
        QTest::newRow("eight: first four and last two") << "jo32cdef" << "JO32ef" << false;
        QTest::newRow("blank around") << " jo32cd " << "JO32cd" << false;
        QTest::newRow("one") << "j" << "J" << true;
        // Five characters are too short for the form, so the text is put wholly into capitals,
        // with the last letter as "C" and not "c".
        QTest::newRow("five") << "jo32c" << "JO32C" << true;
    }
    void gridForm()
    {
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        QFETCH(bool, tooShort);
        QCOMPARE(gridTooShort(typed), tooShort);
        // gridForm() is asked just for texts that are not too short; the short ones are compared
        // in the form upperTrimmed() gives.
        QCOMPARE(tooShort ? upperTrimmed(typed) : directory::gridForm(typed), stored);
    }

    void upperTrimmedAndEmail()
    {
        QCOMPARE(upperTrimmed(QStringLiteral("  pa3abc ")), QStringLiteral("PA3ABC"));
        QCOMPARE(upperTrimmed(QStringLiteral("Nederland")), QStringLiteral("NEDERLAND"));
        // E-mail addresses go to small letters, the opposite of the other fields; the blanks
        // around go as well.
        QCOMPARE(emailForm(QStringLiteral(" Jan@Example.NL ")), QStringLiteral("jan@example.nl"));
    }

    void isEmailValid_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("valid");
        QTest::newRow("plain") << "jan@example.nl" << true;
        QTest::newRow("no at sign") << "jan.example.nl" << false;
        QTest::newRow("no dot after at") << "jan@example" << false;
        // The dot must not follow the at sign directly; the next row shows that one character in
        // between is enough.
        QTest::newRow("only dot right after at") << "jan@.nl" << false;
        QTest::newRow("dot one character after at") << "jan@e.nl" << true;
        QTest::newRow("double dot two after at") << "jan@ex..nl" << false;
        QTest::newRow("double dot far after at") << "jan@example..nl" << false;
        // Double dots are refused behind the at sign, near it or further on, but are let through
        // in front of it.
        QTest::newRow("double dot before at") << "jan..piet@example.nl" << true;
        QTest::newRow("ends in dot") << "jan@example.nl." << false;
        QTest::newRow("empty") << "" << false;
    }
    void isEmailValid()
    {
        QFETCH(QString, address);
        QFETCH(bool, valid);
        QCOMPARE(directory::isEmailValid(address), valid);
    }

    // The rows fix the widths of the line: the position has at least four digits, the call is cut
    // at 7 characters and the name at 22, while the place is not padded. Texts are put into
    // capitals.
    void resultLine_data()
    {
        QTest::addColumn<int>("position");
        QTest::addColumn<QString>("call");
        QTest::addColumn<QString>("naam");
        QTest::addColumn<QString>("qth");
        QTest::addColumn<QString>("line");
        QTest::newRow("first station")
            << 0 << "PA3ABC" << "JAN" << "Utrecht" << "0000 | PA3ABC  | JAN                    | UTRECHT";
        // The one short call that is filled up to 6 characters instead of 7, so its next bar
        // stands one place to the left.
        QTest::newRow("two-letter call gives six characters")
            << 12 << "PA" << "PIET" << "" << "0012 | PA     | PIET                   | ";
        // PA3ABCDEF keeps its first 7 characters. The name is cut after "JOHANNES CORNELIS VAN ",
        // whose last blank is the 22nd character.
        QTest::newRow("long call and name are cut")
            << 345 << "PA3ABCDEF" << "JOHANNES CORNELIS VAN DER BERG" << "Den Haag"
            << "0345 | PA3ABCD | JOHANNES CORNELIS VAN  | DEN HAAG";
        // Four digits is a minimum, not a cut: 12345 stays whole and pushes the rest of the line
        // one place to the right.
        QTest::newRow("position beyond four digits keeps all of them")
            << 12345 << "ON4XY" << "" << "" << "12345 | ON4XY   |                       | ";
        // Ë takes two bytes in UTF-8 but counts as one character: PAË1 is filled up with three
        // blanks to reach 7. In capitals the ß becomes SS, so the place grows by one letter.
        QTest::newRow("letters beyond ASCII counted as characters")
            << 7 << "PAË1" << "JOËL VAN ÉÉN TOT TWEEËN EN MEER" << "Zoë-ßtad 😀"
            << "0007 | PAË1    | JOËL VAN ÉÉN TOT TWEEË | ZOË-SSTAD 😀";
    }
    void resultLine()
    {
        QFETCH(int, position);
        QFETCH(QString, call);
        QFETCH(QString, naam);
        QFETCH(QString, qth);
        QFETCH(QString, line);
        QCOMPARE(directory::resultLine(position, call, naam, qth), line);
        // The same texts as UTF-8, as they come from the file.
        const QByteArray call8 = call.toUtf8(), naam8 = naam.toUtf8(), qth8 = qth.toUtf8();
        // The overload for UTF-8 has to give the very same line. Counting bytes instead of
        // characters would go wrong in the row with the accents.
        QCOMPARE(directory::resultLine(position, QUtf8StringView(call8), QUtf8StringView(naam8), QUtf8StringView(qth8)),
                 line);
    }

    void resultCountText()
    {
        // Just the number 1 takes the singular; the text ends in a blank in both forms.
        QCOMPARE(directory::resultCountText(1), QStringLiteral("1 Amateur gevonden met "));
        QCOMPARE(directory::resultCountText(2), QStringLiteral("2 Amateurs gevonden met "));
        QCOMPARE(directory::resultCountText(312), QStringLiteral("312 Amateurs gevonden met "));
    }

    void chooserItemsSearchTheirColumns()
    {
        // The chooser hands on the index of an item, so the order of this list and the numbers
        // searchColumn() knows belong together: "Plaats/QTH" is item 4 and gives qth.
        QCOMPARE(searchChooserItems(),
                 QStringList({"Call", "Naam", "Adres", "Postcode", "Plaats/QTH", "Grid", "Land", "Telefoon",
                              "E-mail", "Bijzonderheden"}));
        QCOMPARE(searchColumn(ChooserCall), QStringLiteral("call"));
        QCOMPARE(searchColumn(4), QStringLiteral("qth"));
        QCOMPARE(searchColumn(9), QStringLiteral("byzonderheden"));
    }

    void countryCode_data()
    {
        QTest::addColumn<QString>("land");
        QTest::addColumn<QString>("code");
        // The code brings its own comma, so it can be put straight behind an address. The case of
        // the country name does not matter.
        QTest::newRow("Nederland mixed case") << "Nederland" << ",NL";
        QTest::newRow("NEDERLAND") << "NEDERLAND" << ",NL";
        QTest::newRow("Duitsland") << "DUITSLAND" << ",DE";
        QTest::newRow("Belgie") << "belgie" << ",BE";
        QTest::newRow("Engeland") << "ENGELAND" << ",UK";
        QTest::newRow("Frankrijk") << "FRANKRIJK" << ",FR";
        QTest::newRow("Spanje") << "SPANJE" << ",SP";
        QTest::newRow("Italie") << "ITALIE" << ",IT";
        // Without a country the Netherlands is assumed; a country outside the table gives no code
        // at all.
        QTest::newRow("empty") << "" << ",NL";
        QTest::newRow("outside the table") << "Oostenrijk" << "";
        // The name is not trimmed, so one blank at the end already puts it outside the table.
        QTest::newRow("compared as a whole") << "NEDERLAND " << "";
    }
    void countryCode()
    {
        QFETCH(QString, land);
        QFETCH(QString, code);
        QCOMPARE(directory::countryCode(land), code);
    }

    void mapAddress_data()
    {
        QTest::addColumn<QString>("adres");
        QTest::addColumn<QString>("qth");
        QTest::addColumn<QString>("address");
        QTest::newRow("blanks become plus") << " Lange Voorhout 34 " << "Den Haag" << "M/Lange+Voorhout+34+Den+Haag";
        // The plus between address and place is set even when the place is empty.
        QTest::newRow("empty place ends in plus") << "Kerkweg 5" << "" << "M/Kerkweg+5+";
        // The address is trimmed but the place is not: the joining plus and the blank before "Ede"
        // give two.
        QTest::newRow("place is not trimmed") << "Kerkweg 5" << " Ede" << "M/Kerkweg+5++Ede";
        // Characters with a meaning in an address are percent-encoded, and ë goes as its two UTF-8
        // bytes, C3 and AB.
        QTest::newRow("other characters encoded") << "Plein 1 & 2#" << "Zoë" << "M/Plein+1+%26+2%23+Zo%C3%AB";
        // A plain plus stands for a blank here, so a typed one has to become %2B to stay a plus.
        QTest::newRow("typed plus stays a plus sign") << "A+B" << "X" << "M/A%2BB+X";
    }
    void mapAddress()
    {
        QFETCH(QString, adres);
        QFETCH(QString, qth);
        QFETCH(QString, address);
        QCOMPARE(directory::mapAddress(QStringLiteral("M/"), adres, qth), address);
    }

    void gridLookupAddress_data()
    {
        QTest::addColumn<QString>("adres");
        QTest::addColumn<QString>("qth");
        QTest::addColumn<QString>("land");
        QTest::addColumn<QString>("address");
        // Unlike in the map address, blanks are dropped and not turned into a plus. That goes for
        // the base too: the test passes "G ?Address=" and expects "G?Address=".
        QTest::newRow("no blanks anywhere") << "Lange Voorhout 34" << "Den Haag" << "NEDERLAND"
                                            << "G?Address=LangeVoorhout34,DenHaag,NL";
        QTest::newRow("empty country is NL") << "Dorp 1" << "Ede" << "" << "G?Address=Dorp1,Ede,NL";
        // The comma comes with the country code, so without a code the address ends after the
        // place.
        QTest::newRow("unknown country no code") << "Ring 1" << "Wenen" << "Oostenrijk" << "G?Address=Ring1,Wenen";
        // The comma after the street stays even when the street is empty, so the place keeps its
        // position in the list.
        QTest::newRow("empty address") << "" << "Ede" << "Duitsland" << "G?Address=,Ede,DE";
        // & and = are encoded, but a comma typed in the place stays as it is and the blank after
        // it goes: "C, D" becomes "C,D".
        QTest::newRow("query characters encoded") << "A&B=1" << "C, D" << "BELGIE" << "G?Address=A%26B%3D1,C,D,BE";
    }
    void gridLookupAddress()
    {
        QFETCH(QString, adres);
        QFETCH(QString, qth);
        QFETCH(QString, land);
        QFETCH(QString, address);
        QCOMPARE(directory::gridLookupAddress(QStringLiteral("G ?Address="), adres, qth, land), address);
    }

    void callPageAddress()
    {
        QCOMPARE(directory::callPageAddress(QStringLiteral("https://qrz/db/"), QStringLiteral("PA3ABC")),
                 QStringLiteral("https://qrz/db/PA3ABC"));
        // The slash of the call is encoded as %2F, which keeps the call one part of the path.
        QCOMPARE(directory::callPageAddress(QStringLiteral("https://qrz/db/"), QStringLiteral("PA3ABC/P")),
                 QStringLiteral("https://qrz/db/PA3ABC%2FP"));
    }

    void staysOnHost_data()
    {
        QTest::addColumn<QString>("base");
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("stays");
        QTest::newRow("same host") << "https://www.qrz.com/db/" << "https://www.qrz.com/db/PA3ABC" << true;
        // The address begins with the text of the base and still has another host, so comparing
        // the beginnings of the texts is not enough.
        QTest::newRow("host lengthened") << "https://www.qrz.com" << "https://www.qrz.com.evil.example" << false;
        QTest::newRow("host case") << "https://WWW.QRZ.COM/" << "https://www.qrz.com/x" << true;
        // Scheme and port have to be the same as well, not just the host name.
        QTest::newRow("other scheme") << "https://www.qrz.com/" << "http://www.qrz.com/x" << false;
        QTest::newRow("other port") << "https://www.qrz.com/" << "https://www.qrz.com:8443/x" << false;
        // What stands before the @ is a user name; the host is the part behind it.
        QTest::newRow("user part") << "https://www.qrz.com" << "https://www.qrz.com@evil.example/" << false;
        // A base without a host gives no website to stay on, so the answer is false even though
        // the address begins with it.
        QTest::newRow("no host in base") << "G ?Address=" << "G ?Address=Ede" << false;
    }
    void staysOnHost()
    {
        QFETCH(QString, base);
        QFETCH(QString, address);
        QFETCH(bool, stays);
        QCOMPARE(directory::staysOnHost(base, address), stays);
    }

    // (base, address) -> the reason a lookup is refused, in Dutch, or none.
    void refusedLookupsSayWhy_data()
    {
        // An empty reason means that the look-up may be opened. The other rows may hold a part of
        // the message, because the test looks for the text inside the refusal.
        QTest::addColumn<QString>("base");
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("reason");
        QTest::newRow("opened") << "https://www.qrz.com/db/" << "https://www.qrz.com/db/PA3ABC" << "";
        QTest::newRow("a file") << "file:///home/jan/calls/" << "file:///home/jan/calls/PA3ABC"
                                << "Het basisadres \"file:///home/jan/calls/\" begint niet met http:// of https://";
        QTest::newRow("no host") << "https:///db/" << "https:///db/PA3ABC"
                                 << "In het basisadres \"https:///db/\" staat geen website";
        QTest::newRow("empty") << "" << "PA3ABC" << "Er is geen basisadres ingesteld.";
        QTest::newRow("another host") << "https://www.qrz.com" << "https://www.qrz.com@evil.example/"
                                      << "zou naar een andere website gaan dan het basisadres \"https://www.qrz.com\"";
        QTest::newRow("mail") << "mailto:jan@example.nl" << "mailto:jan@example.nl" << "begint niet met http://";
    }
    void refusedLookupsSayWhy()
    {
        QFETCH(QString, base);
        QFETCH(QString, address);
        QFETCH(QString, reason);
        const QString refusal = directory::lookupRefusal(base, address);
        // Any text contains the empty text, so a row without a reason needs its own check that
        // there is no refusal at all.
        if (reason.isEmpty())
            QCOMPARE(refusal, QString());
        else
            QVERIFY2(refusal.contains(reason), qPrintable(refusal));
        // Ties the two functions together: no refusal exactly when the address stays on the host
        // of the base. A file base has to be refused whatever staysOnHost() says about it.
        QCOMPARE(refusal.isEmpty(), directory::staysOnHost(base, address) && !base.startsWith("file"));
    }

    // (address of an app link) -> not opened, and the message says why.
    void refusedAppLinksSayWhy_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("reason");
        QTest::newRow("no website") << "https:///NetvoerderRonde" << "er staat geen website in";
        QTest::newRow("a file") << "file:///home/jan/ronde.html" << "alleen adressen die met http:// of https:// beginnen";
    }
    void refusedAppLinksSayWhy()
    {
        QFETCH(QString, address);
        QFETCH(QString, reason);
        // Has to exist before openWebAddress() is called, so that both the opening and the message
        // land in it and can be counted.
        testsupport::FakePlatform fake;
        QVERIFY(!platform::openWebAddress(address));
        QVERIFY(fake.web.opened.isEmpty());
        QCOMPARE(fake.dialogs.messages.size(), 1);
        QVERIFY2(fake.dialogs.messages.first().text.contains(reason), qPrintable(fake.dialogs.messages.first().text));
        // The message also names the refused address, not just the reason.
        QVERIFY(fake.dialogs.messages.first().text.contains(address));
    }

    void aBaseEndingAtItsHostGetsASlash()
    {
        QCOMPARE(directory::callPageAddress(QStringLiteral("https://www.qrz.com"), QStringLiteral(".EVIL.EXAMPLE")),
                 QStringLiteral("https://www.qrz.com/.EVIL.EXAMPLE"));
        QCOMPARE(directory::mapAddress(QStringLiteral("https://maps.example"), QStringLiteral(".x"), QStringLiteral("y")),
                 QStringLiteral("https://maps.example/.x+y"));
        // The empty street leaves its comma in front of ".x", and the empty country adds ",NL".
        QCOMPARE(directory::gridLookupAddress(QStringLiteral("https://grid.example"), QString(), QStringLiteral(".x"), QString()),
                 QStringLiteral("https://grid.example/,.x,NL"));
    }

    void encodedAddressesSurviveTheUrl()
    {
        // What the browser gets is what was built.
        const QString built = directory::mapAddress(QStringLiteral("https://maps.example/place/"),
                                                    QStringLiteral("Plein 1 & 2#"), QStringLiteral("Zoë"));
        // Parsing the address and writing it out again must give the same text: %26 is not encoded
        // a second time, nor is the %2F of the call below turned back into a slash.
        QCOMPARE(QUrl::fromUserInput(built).toString(QUrl::FullyEncoded), built);
        const QString call = directory::callPageAddress(QStringLiteral("https://qrz/db/"), QStringLiteral("PA3ABC/P"));
        QCOMPARE(QUrl::fromUserInput(call).toString(QUrl::FullyEncoded), call);
    }
};

QTEST_GUILESS_MAIN(DirectoryRulesTest)
#include "test_directoryrules.moc"
