// Sealing of secret-chat bodies: published test vectors of X25519, HKDF-SHA-256 and
// AES-256-GCM, the room key against the openssl command line, and the sealed text form.

#include "chat/secret/sealing.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

using namespace Qt::StringLiterals;
using namespace quorel;

namespace {

QByteArray hex(const char* text)
{
  return QByteArray::fromHex(text);
}

/// A nonce source that always gives the same bytes.
RandomSource fixed(QByteArray bytes)
{
  return [bytes](int count) { return bytes.left(count); };
}

/// Runs the openssl command line; its standard output, trimmed.
QByteArray openssl(const QStringList& args)
{
  QProcess p;
  p.start(u"openssl"_s, args);
  if (!p.waitForFinished(10'000) || p.exitCode() != 0)
    return {};
  return p.readAllStandardOutput().trimmed();
}

QString b64(const QByteArray& bytes)
{
  return QString::fromLatin1(bytes.toBase64());
}

} // namespace

// Goes from the primitives up: key agreement, key derivation and GCM are pinned to known outputs
// first, then the text form built from them is checked for exact bytes and for what it refuses.
// Slots ending in _data fill the table for the slot of the same name, which runs once for each
// row.
class TestSealing : public QObject
{
  Q_OBJECT

private slots:
  // RFC 7748, section 6.1 (Alice and Bob) and the two scalar multiplications of section 5.2.
  void x25519()
  {
    const QByteArray alice =
        hex("77076d0a7318a57d3c16c17251b26645df4c2f87ebc0992ab177fba51db92c2a");
    const QByteArray bob = hex("5dab087e624a8a4b79e17f8b83800ee66f3bb1292618b6fd1c2f8b27ff88e0eb");
    const QByteArray alicePub =
        hex("8520f0098930a754748b7ddcb43ef75a0dbf3a0d26381af4eba4a98eaa9b4e6a");
    const QByteArray bobPub =
        hex("de9edb7d7b7dc1b4d35b61c2ece435373f8343c85b78674dadfc7e146f882b4f");
    const QByteArray shared =
        hex("4a5d9d5ba4ce2de1728e3bf480350f25e07e21c947d19e3376f09b3c1e161742");
    QCOMPARE(publicKeyOf(alice), alicePub);
    QCOMPARE(publicKeyOf(bob), bobPub);
    QCOMPARE(agree(alice, bobPub), shared);
    QCOMPARE(agree(bob, alicePub), shared);

    // This scalar is not clamped yet: inside agree its first byte 0xa5 must become 0xa0 and its
    // last byte 0xc4 must become 0x44, or the product differs.
    QCOMPARE(agree(hex("a546e36bf0527c9d3b16154b82465edd62144c0ac1fc5a18506a2244ba449ac4"),
                   hex("e6db6867583030db3594c1a424b15f7c726624ec26b3353b10a903a6d0ab1c4c")),
             hex("c3da55379de9c6908e94ea4df28d084f32eccf03491c71f754b4075577a28552"));
    // Here the point's last byte 0x93 has its top bit set, which X25519 masks off (giving 0x13)
    // before multiplying.
    QCOMPARE(agree(hex("4b66e9d4d1b4673c5ad22691957d6af5c11b6421e0ea01d42ca4169e7918ba0d"),
                   hex("e5210f12786811d3f4b7959d0538ae2c31dbe7106fc03c3efc4cd549c715a493")),
             hex("95cbde9476e8907d7aade45cb4b873f88b595a68799fa152e6f8f7647aac7957"));
  }

  void badAgreements()
  {
    // A fresh valid key fills the other argument of the agree calls, so each refusal has a single
    // cause: a length of 31 or 33 instead of 32, or the point itself.
    const QByteArray key = newKeyPair().privateKey;
    QVERIFY(!agree(key, QByteArray(31, 'a')));
    QVERIFY(!agree(QByteArray(33, 'a'), newKeyPair().publicKey));
    QVERIFY(!agree(key, QByteArray(32, '\0'))); // a low-order point gives the all-zero secret
    QVERIFY(!publicKeyOf(QByteArray(16, 'a')));
  }

  void keyPairs()
  {
    const KeyPair a = newKeyPair();
    const KeyPair b = newKeyPair();
    QCOMPARE(a.privateKey.size(), 32);
    QCOMPARE(a.publicKey.size(), 32);
    QVERIFY(a.privateKey != b.privateKey);
    QCOMPARE(agree(a.privateKey, b.publicKey), agree(b.privateKey, a.publicKey));
  }

  // RFC 5869, test cases 1 and 3 (SHA-256).
  void hkdf_data()
  {
    QTest::addColumn<QByteArray>("ikm");
    QTest::addColumn<QByteArray>("salt");
    QTest::addColumn<QByteArray>("info");
    QTest::addColumn<QByteArray>("okm");
    // The output is 42 bytes, more than one 32-byte SHA-256 block, so the expand step must run
    // twice and cut the second block to 10 bytes.
    QTest::newRow("case 1")
        << QByteArray(22, 0x0b) << hex("000102030405060708090a0b0c") << hex("f0f1f2f3f4f5f6f7f8f9")
        << hex("3cb25f25faacd57a90434f64d0362f2a2d2d0a90cf1a5a4c5db02d56ecc4c5bf"
               "34007208d5b887185865");
    QTest::newRow("case 3")
        << QByteArray(22, 0x0b) << QByteArray() << QByteArray()
        << hex("8da4e775a563c18f715f802a063c5a31b8a11f5c5ee1879ec3454e5f3c738d2d"
               "9d201395faa4b61a96c8");
  }
  void hkdf()
  {
    QFETCH(QByteArray, ikm);
    QFETCH(QByteArray, salt);
    QFETCH(QByteArray, info);
    QFETCH(QByteArray, okm);
    QCOMPARE(hkdfSha256(ikm, salt, info, int(okm.size())), okm);
  }

  // The room key as the openssl command line derives it from the same keys.
  void roomKeyAgainstOpenssl()
  {
    if (QStandardPaths::findExecutable(u"openssl"_s).isEmpty())
      QSKIP("no openssl command");
    QTemporaryDir dir;
    const KeyPair own = newKeyPair();
    const KeyPair peer = newKeyPair();
    // PKCS#8 and SubjectPublicKeyInfo of raw X25519 keys (RFC 8410).
    QFile priv(dir.filePath(u"own.der"_s));
    QVERIFY(priv.open(QIODevice::WriteOnly));
    // The prefix holds fixed DER lengths, so it fits only a raw key of exactly 32 bytes appended
    // unchanged.
    priv.write(hex("302e020100300506032b656e04220420") + own.privateKey);
    priv.close();
    QFile pub(dir.filePath(u"peer.der"_s));
    QVERIFY(pub.open(QIODevice::WriteOnly));
    pub.write(hex("302a300506032b656e032100") + peer.publicKey);
    pub.close();

    // Written to a file, the raw secret escapes the helper's trimming of standard output, which
    // would cut a secret that starts or ends with a white-space byte.
    const QByteArray shared =
        openssl({u"pkeyutl"_s, u"-derive"_s, u"-keyform"_s, u"DER"_s, u"-inkey"_s, priv.fileName(),
                 u"-peerform"_s, u"DER"_s, u"-peerkey"_s, pub.fileName(), u"-out"_s,
                 dir.filePath(u"shared"_s)});
    QFile sharedFile(dir.filePath(u"shared"_s));
    QVERIFY(sharedFile.open(QIODevice::ReadOnly));
    const QByteArray secret = sharedFile.readAll();
    QCOMPARE(secret, agree(own.privateKey, peer.publicKey).value());

    // The same number stands in the salt option below; the two must change together.
    const qint64 room = 4711;
    const QByteArray derived =
        openssl({u"kdf"_s, u"-keylen"_s, u"32"_s, u"-kdfopt"_s, u"digest:SHA256"_s, u"-kdfopt"_s,
                 u"hexkey:"_s + QString::fromLatin1(secret.toHex()), u"-kdfopt"_s,
                 u"salt:glint-vaulted-4711"_s, u"-kdfopt"_s, u"info:v1"_s, u"HKDF"_s});
    QVERIFY(!derived.isEmpty());
    // openssl prints the key as hex pairs joined by colons, which are taken out before decoding.
    const QByteArray expected = QByteArray::fromHex(QByteArray(derived).replace(':', ""));
    QCOMPARE(roomKey(own.privateKey, own.publicKey, peer.publicKey, room), expected);
    QCOMPARE(roomKey(peer.privateKey, peer.publicKey, own.publicKey, room), expected);
  }

  void roomKeys()
  {
    const KeyPair a = newKeyPair();
    const KeyPair b = newKeyPair();
    QCOMPARE(roomSalt(15), "glint-vaulted-15"_ba);
    // The room id is part of the salt.
    QVERIFY(roomKey(a.privateKey, a.publicKey, b.publicKey, 15) !=
            roomKey(a.privateKey, a.publicKey, b.publicKey, 16));
    // A public key that is not the private key's derives nothing.
    QVERIFY(!roomKey(a.privateKey, b.publicKey, b.publicKey, 15));
  }

  // The published GCM test cases with a 256-bit key, a 96-bit nonce and no associated data.
  void gcm_data()
  {
    QTest::addColumn<QByteArray>("key");
    QTest::addColumn<QByteArray>("nonce");
    QTest::addColumn<QByteArray>("plain");
    QTest::addColumn<QByteArray>("sealed");
    // The sealed column is ciphertext followed by the 16-byte tag: with no plaintext the tag
    // stands alone, and case 15 turns 64 bytes into 80.
    QTest::newRow("case 13") << QByteArray(32, 0) << QByteArray(12, 0) << QByteArray()
                             << hex("530f8afbc74536b9a963b4f1c4cb738b");
    QTest::newRow("case 14") << QByteArray(32, 0) << QByteArray(12, 0) << QByteArray(16, 0)
                             << hex("cea7403d4d606b6e074ec5d3baf39d18"
                                    "d0d1c8a799996bf0265b98b5d48ab919");
    QTest::newRow("case 15")
        << hex("feffe9928665731c6d6a8f9467308308feffe9928665731c6d6a8f9467308308")
        << hex("cafebabefacedbaddecaf888")
        << hex("d9313225f88406e5a55909c5aff5269a86a7a9531534f7da2e4c303d8a318a72"
               "1c3c0c95956809532fcf0e2449a6b525b16aedf5aa0de657ba637b391aafd255")
        << hex("522dc1f099567d07f47f37a32a84427d643a8cdcbfe5c0c97598a2bd2555d1aa"
               "8cb08e48590dbb3da7b08b1056828838c5f61e6393ba7a0abcc9f662898015ad"
               "b094dac5d93471bdec1a502270e3cc6c");
  }
  void gcm()
  {
    QFETCH(QByteArray, key);
    QFETCH(QByteArray, nonce);
    QFETCH(QByteArray, plain);
    QFETCH(QByteArray, sealed);
    QCOMPARE(gcmSeal(key, nonce, plain), sealed);
    QCOMPARE(gcmOpen(key, nonce, sealed), plain);
    QByteArray altered = sealed;
    // One flipped bit in the tag, 0x8b to 0x8a in case 13, must make the open fail instead of
    // returning the text.
    altered[altered.size() - 1] = char(altered.back() ^ 1);
    QVERIFY(!gcmOpen(key, nonce, altered));
  }

  // The text form of case 15's seal with its nonce from the nonce source.
  void fixedNonceSeal()
  {
    const QByteArray key = hex("feffe9928665731c6d6a8f9467308308feffe9928665731c6d6a8f9467308308");
    const QByteArray nonce = hex("cafebabefacedbaddecaf888");
    const QString plain = u"سلام, secret 🔒"_s;
    // The text has characters of several bytes, so the comparison below also fixes that its UTF-8
    // form is what gets sealed.
    const QString sealed = sealText(key, plain, fixed(nonce));
    // After the mark comes one base64 text over nonce, ciphertext and tag, in that order. For case
    // 15 that is 12 + 64 + 16 = 92 bytes, or 124 characters with one pad.
    QCOMPARE(sealed, u"e2e1:"_s + b64(nonce + gcmSeal(key, nonce, plain.toUtf8())));
    // Case 15's own bytes through the same text form.
    QCOMPARE(u"e2e1:"_s +
                 b64(nonce + gcmSeal(key, nonce,
                                     hex("d9313225f88406e5a55909c5aff5269a86a7a9531534f7da2e4c303d"
                                         "8a318a721c3c0c95956809532fcf0e2449a6b525b16aedf5aa0de657"
                                         "ba637b391aafd255"))),
             u"e2e1:yv66vvrO263eyviIUi3B8JlWfQf0fzejKoRCfWQ6jNy/5cDJdZiivSVV0aqMsI5IWQ27Pae"
             "wixBWgog4xfYeY5O6egq8yfZiiYAVrbCU2sXZNHG97BpQInDjzGw="_s);
    QCOMPARE(openText(key, sealed), plain);
  }

  void twoSealsDiffer()
  {
    // Each seal needs its own nonce: in GCM, two texts under one key and nonce would reveal their
    // XOR and let tags be forged. Equal texts must therefore give different bodies.
    const QByteArray key = secureRandom(32);
    const QString a = sealText(key, u"same text"_s);
    const QString b = sealText(key, u"same text"_s);
    QVERIFY(a != b);
    QCOMPARE(openText(key, a), u"same text"_s);
    QCOMPARE(openText(key, b), u"same text"_s);
    QCOMPARE(openText(key, sealText(key, QString())), QString()); // an empty text opens
  }

  // Every broken body opens to nothing.
  void brokenBodies_data()
  {
    const QByteArray key = hex("feffe9928665731c6d6a8f9467308308feffe9928665731c6d6a8f9467308308");
    const QString good = sealText(key, u"hello there"_s);
    // Skips the five characters of the mark. The 11-byte text gives 12 + 11 + 16 = 39 bytes, whose
    // base64 is 52 characters without padding; the cuts below rest on this.
    const QByteArray raw = QByteArray::fromBase64(good.mid(5).toLatin1());
    auto form = [](const QByteArray& bytes) { return u"e2e1:"_s + b64(bytes); };
    QByteArray flipped = raw;
    // Byte 14 is the third ciphertext byte, after the 12 of the nonce, and the tag covers it.
    flipped[14] = char(flipped[14] ^ 0x20);
    QByteArray badNonce = raw;
    badNonce[0] = char(badNonce[0] ^ 1);

    QTest::addColumn<QByteArray>("key");
    QTest::addColumn<QString>("body");
    // A nonce and a tag take 28 bytes, so 27 is one short. The next row has the length of a sealed
    // empty text, but its last 16 bytes are 11 of ciphertext and 5 of tag, which do not verify.
    QTest::newRow("27 bytes") << key << form(raw.left(27));
    QTest::newRow("28 bytes of another text") << key << form(raw.left(28));
    // Four characters are one whole base64 group: the rest still decodes, to 36 bytes, so it is
    // the tag check that must refuse it.
    QTest::newRow("truncated") << key << good.left(good.size() - 4);
    QTest::newRow("changed ciphertext byte") << key << form(flipped);
    QTest::newRow("changed nonce") << key << form(badNonce);
    QTest::newRow("wrong key") << QByteArray(32, 'k') << good;
    QTest::newRow("not base64") << key << good.left(10) + u"*"_s + good.mid(11);
    // Qt's default base64 decoding skips characters outside its alphabet, so with it this body
    // would still open; a strict decoder must refuse it.
    QTest::newRow("white space") << key << good.left(10) + u" "_s + good.mid(10);
    QTest::newRow("no padding") << key << form(raw.left(29)).remove(u'=');
    QTest::newRow("nothing after the mark") << key << u"e2e1:"_s;
    QTest::newRow("other mark") << key << u"e2e2:"_s + good.mid(5);
    // This body is sealed correctly and its tag verifies; the refusal must come from a UTF-8 check
    // on the opened bytes, where a lenient conversion would put in replacement characters.
    QTest::newRow("not UTF-8") << key
                               << form(QByteArray(12, 'n') +
                                       gcmSeal(key, QByteArray(12, 'n'), "\xff\xfe"_ba));
  }
  void brokenBodies()
  {
    QFETCH(QByteArray, key);
    QFETCH(QString, body);
    QCOMPARE(openText(key, body), std::nullopt);
  }

  void strictDecoding_data()
  {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::newRow("padded") << u"YWJj"_s << true;
    QTest::newRow("one pad") << u"YWI="_s << true;
    QTest::newRow("two pads") << u"YQ=="_s << true;
    QTest::newRow("missing pad") << u"YQ"_s << false;
    // With two pads, 8 of the 12 bits in the first two characters count. R is 17, binary 010001,
    // so the four spare bits are not zero; a lenient decoder would give the same byte as for Q,
    // 010000.
    QTest::newRow("stray bits") << u"YR=="_s << false;
    QTest::newRow("url alphabet") << u"-_-_"_s << false;
    // The length is a multiple of four, so a length check alone would pass it; a pad may stand
    // only at the end.
    QTest::newRow("inner pad") << u"YQ==YWJj"_s << false;
    QTest::newRow("space") << u"YW Jj"_s << false;
    QTest::newRow("not ASCII") << u"YWJ\u00e9"_s << false;
    QTest::newRow("empty") << QString() << false;
  }
  void strictDecoding()
  {
    QFETCH(QString, text);
    QFETCH(bool, valid);
    QCOMPARE(strictBase64(text).has_value(), valid);
  }
};

QTEST_GUILESS_MAIN(TestSealing)
#include "tst_sealing.moc"
