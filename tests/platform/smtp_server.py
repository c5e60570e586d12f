"""A loopback SMTP server for the mail tests (Debian's python3-aiosmtpd).

Usage: smtp_server.py MAILDIR [--user NAME] [--fail-rcpt N] [--reject RCPT]
The password for AUTH comes from the environment variable SMTP_TEST_PASSWORD and is never
written anywhere. Prints the chosen port on the first line of stdout. For every accepted
message it writes MAILDIR/N.json (envelope, the headers the tests look at, body, login)
and MAILDIR/N/<attachment name> with each attachment's decoded bytes. Every RCPT attempt
appends a line to MAILDIR/attempts.log.
"""
import argparse
import asyncio
import email
import email.policy
import json
import os

from aiosmtpd.smtp import SMTP, AuthResult, LoginPassword


class Handler:
    def __init__(self, maildir, fail_rcpt, reject):
        self.maildir = maildir
        self.fail_rcpt = fail_rcpt
        self.reject = reject
        self.count = 0

    async def handle_RCPT(self, server, session, envelope, address, rcpt_options):
        with open(os.path.join(self.maildir, "attempts.log"), "a") as log:
            log.write(address + "\n")
        if self.fail_rcpt > 0:
            self.fail_rcpt -= 1
            return "451 4.3.0 Intente mas tarde"
        if address == self.reject:
            return "550 5.1.1 No existe el destinatario"
        envelope.rcpt_tos.append(address)
        return "250 OK"

    async def handle_DATA(self, server, session, envelope):
        self.count += 1
        message = email.message_from_bytes(envelope.content, policy=email.policy.default)
        folder = os.path.join(self.maildir, str(self.count))
        os.makedirs(folder)
        attachments = []
        for part in message.iter_attachments():
            name = part.get_filename()
            with open(os.path.join(folder, name), "wb") as out:
                out.write(part.get_payload(decode=True))
            attachments.append({"name": name, "type": part.get_content_type()})
        body = message.get_body(preferencelist=("plain",))
        login = session.auth_data.login.decode() if session.auth_data else None
        record = {
            "mail_from": envelope.mail_from,
            "rcpt_tos": envelope.rcpt_tos,
            "login": login,
            "date": message["Date"],
            "message_id": message["Message-ID"],
            "from": message["From"],
            "to": message["To"],
            "subject": message["Subject"],
            "body": body.get_content() if body else None,
            "attachments": attachments,
        }
        with open(os.path.join(self.maildir, "%d.json" % self.count), "w") as out:
            json.dump(record, out, ensure_ascii=False)
        return "250 Mensaje aceptado"


def make_authenticator(user, password):
    def authenticate(server, session, envelope, mechanism, auth_data):
        ok = (isinstance(auth_data, LoginPassword)
              and auth_data.login == user.encode()
              and auth_data.password == password.encode())
        return AuthResult(success=ok, handled=False, auth_data=auth_data if ok else None)
    return authenticate


async def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("maildir")
    parser.add_argument("--user", default="")
    parser.add_argument("--fail-rcpt", type=int, default=0)
    parser.add_argument("--reject", default="")
    args = parser.parse_args()
    handler = Handler(args.maildir, args.fail_rcpt, args.reject)
    password = os.environ.get("SMTP_TEST_PASSWORD", "")
    options = {}
    if args.user:
        options = dict(authenticator=make_authenticator(args.user, password),
                       auth_required=True, auth_require_tls=False)
    loop = asyncio.get_running_loop()
    server = await loop.create_server(lambda: SMTP(handler, **options), "127.0.0.1", 0)
    print(server.sockets[0].getsockname()[1], flush=True)
    await server.serve_forever()


if __name__ == "__main__":
    asyncio.run(main())
