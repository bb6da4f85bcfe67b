#!/usr/bin/python3
"""An SMTP server for the mail tests, on 127.0.0.1 and a free port.

    smtp_test_server.py --dir FOLDER --mode starttls|plain|ssl [--login L --password P]

starttls: STARTTLS required before anything else, AUTH only after it;
plain: no STARTTLS at all, AUTH accepted in the clear (so a client that
sends a password without TLS is caught); ssl: TLS from the first byte.
The certificate, for IP 127.0.0.1, is made at start with openssl:
FOLDER/cert.pem (also the CA file a client must trust) and FOLDER/key.pem.
A login other than the given one is refused with
AuthResult(success=False, handled=False).

For each message N (1, 2, ...): FOLDER/N.eml (the raw bytes), FOLDER/N.json
(envelope sender and recipients, every header decoded, the plain text, the
attachments' names and files FOLDER/N-K.bin). FOLDER/connections gets a line
per connection, FOLDER/auth is made when any AUTH command arrives. Prints
"READY <port>" once listening; ends when its standard input closes.
"""

import argparse
import asyncio
import email
import email.policy
import json
import os
import ssl
import subprocess
import sys
import threading

from aiosmtpd.smtp import SMTP, AuthResult, LoginPassword


def make_certificate(folder):
    cert = os.path.join(folder, "cert.pem")
    key = os.path.join(folder, "key.pem")
    subprocess.run(
        ["openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", key, "-out", cert,
         "-days", "2", "-subj", "/CN=127.0.0.1", "-addext", "subjectAltName=IP:127.0.0.1"],
        check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    context = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
    context.load_cert_chain(cert, key)
    return context


class Recorder:
    def __init__(self, folder):
        self.folder = folder
        self.count = 0

    async def handle_DATA(self, server, session, envelope):
        self.count += 1
        n = self.count
        raw = envelope.original_content or envelope.content
        with open(os.path.join(self.folder, f"{n}.eml"), "wb") as f:
            f.write(raw)
        record = {"mail_from": envelope.mail_from, "rcpt_tos": list(envelope.rcpt_tos),
                  "headers": [], "text": None, "attachments": []}
        try:
            message = email.message_from_bytes(raw, policy=email.policy.default)
            for name, value in message.items():
                record["headers"].append([name, str(value)])
            body = message.get_body(preferencelist=("plain",))
            if body is not None:
                record["text"] = body.get_content()
            for k, part in enumerate(message.iter_attachments(), start=1):
                path = os.path.join(self.folder, f"{n}-{k}.bin")
                with open(path, "wb") as f:
                    f.write(part.get_payload(decode=True) or b"")
                record["attachments"].append({"filename": part.get_filename(), "file": path,
                                              "type": part.get_content_type()})
        except Exception as error:  # recorded for the test to show
            record["parse_error"] = repr(error)
        # The record appears whole or not at all.
        temporary = os.path.join(self.folder, f"{n}.json.tmp")
        with open(temporary, "w", encoding="utf-8") as f:
            json.dump(record, f)
        os.replace(temporary, os.path.join(self.folder, f"{n}.json"))
        return "250 OK"


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--dir", required=True)
    parser.add_argument("--mode", choices=["starttls", "plain", "ssl"], default="starttls")
    parser.add_argument("--login", default="")
    parser.add_argument("--password", default="")
    options = parser.parse_args()
    folder = options.dir

    context = make_certificate(folder) if options.mode in ("starttls", "ssl") else None

    def authenticator(server, session, envelope, mechanism, auth_data):
        if (isinstance(auth_data, LoginPassword) and options.login
                and auth_data.login.decode() == options.login
                and auth_data.password.decode() == options.password):
            return AuthResult(success=True)
        return AuthResult(success=False, handled=False)

    class RecordingSMTP(SMTP):
        def connection_made(self, transport):
            if self.transport is None:
                with open(os.path.join(folder, "connections"), "a") as f:
                    f.write("connection\n")
            super().connection_made(transport)

        async def smtp_AUTH(self, arg):
            with open(os.path.join(folder, "auth"), "w") as f:
                f.write("AUTH\n")
            await SMTP.smtp_AUTH(self, arg)

    for attribute in ("__smtp_syntax__", "__smtp_syntax_extended__", "__smtp_syntax_when__"):
        setattr(RecordingSMTP.smtp_AUTH, attribute, getattr(SMTP.smtp_AUTH, attribute))

    recorder = Recorder(folder)

    def factory():
        return RecordingSMTP(
            recorder, hostname="127.0.0.1",
            tls_context=context if options.mode == "starttls" else None,
            require_starttls=options.mode == "starttls",
            auth_require_tls=options.mode == "starttls",
            authenticator=authenticator)

    loop = asyncio.new_event_loop()
    asyncio.set_event_loop(loop)
    server = loop.run_until_complete(loop.create_server(
        factory, host="127.0.0.1", port=0, ssl=context if options.mode == "ssl" else None))
    port = server.sockets[0].getsockname()[1]

    def watch_stdin():
        sys.stdin.read()
        loop.call_soon_threadsafe(loop.stop)

    threading.Thread(target=watch_stdin, daemon=True).start()
    print(f"READY {port}", flush=True)
    loop.run_forever()


if __name__ == "__main__":
    main()
