#!/usr/bin/python3
"""Drives the written HTML survey pages in a headless Chromium.

A loopback web server serves the survey folder and stands in for the posting script: every form
posted to it is appended as one line to "<base>.pos" in that folder (the body, then "&IPA=" and
"&IPS=" with the sender's address, CR LF), the base name taken from the query string with every
folder part removed.

The single-screen page is filled in and sent; the multi-screen page is walked screen by screen
(start, next, previous, a skip, the comments block and back, the send screen) and sent. Both get
the same answers. Exit status 0 when every check held; the failures are printed otherwise.
"""
import argparse
import http.server
import os
import shutil
import sys
import tempfile
import threading
import urllib.parse

from selenium import webdriver
from selenium.webdriver.chrome.options import Options
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.by import By
from selenium.webdriver.support.ui import WebDriverWait

FOLDER = ""
POSTS = []
COND = threading.Condition()


class Handler(http.server.SimpleHTTPRequestHandler):
    def __init__(self, *args, **kwargs):
        super().__init__(*args, directory=FOLDER, **kwargs)

    def do_GET(self):
        if self.path.endswith("favicon.ico"):
            self.send_response(204)
            self.end_headers()
            return
        super().do_GET()

    def do_POST(self):
        length = int(self.headers.get("Content-Length", "0"))
        body = self.rfile.read(length)
        query = urllib.parse.unquote(urllib.parse.urlsplit(self.path).query)
        base = os.path.basename(query.replace("\\", "/"))
        if base.lower().endswith(".pos"):
            base = base[:-4]
        base = base or "postings"
        sender = self.client_address[0].encode()
        with COND:
            with open(os.path.join(FOLDER, base + ".pos"), "ab") as f:
                f.write(body + b"&IPA=" + sender + b"&IPS=" + sender + b"\r\n")
            POSTS.append(base)
            COND.notify_all()
        reply = b"<html><body>Thank you</body></html>"
        self.send_response(200)
        self.send_header("Content-Type", "text/html")
        self.send_header("Content-Length", str(len(reply)))
        self.end_headers()
        self.wfile.write(reply)

    def log_message(self, *args):
        pass


FAILURES = []
SHOTS = ""


def screenshot(driver, name):
    if SHOTS:
        os.makedirs(SHOTS, exist_ok=True)
        driver.save_screenshot(os.path.join(SHOTS, name + ".png"))


def check(condition, what):
    if not condition:
        FAILURES.append(what)
    return condition


def wait_for_posts(count):
    with COND:
        return COND.wait_for(lambda: len(POSTS) >= count, timeout=30)


def script_errors(driver):
    return [e["message"] for e in driver.get_log("browser") if e.get("level") == "SEVERE"]


def shown(driver, element_id):
    return driver.find_element(By.ID, element_id).is_displayed()


def only_screen(driver, screen, screens):
    """The screen `screen` is shown and every other screen hidden."""
    others = [s for s in range(screens) if s != screen and shown(driver, "kv-%d" % s)]
    return shown(driver, "kv-%d" % screen) and not others


def by_name(driver, name, value=None):
    if value is None:
        return driver.find_element(By.NAME, name)
    return driver.find_element(By.CSS_SELECTOR, 'input[name="%s"][value="%s"]' % (name, value))


# The answers of the demo survey, question by question (the same as the interviewing program's
# respondent in the test that runs this script).
def answer(driver, question):
    if question == 2:
        by_name(driver, "QS2", "5").click()
        by_name(driver, "QSO2").send_keys("Caf\u00e9 au lait")
    elif question == 3:
        for value in ("1", "3", "5"):
            by_name(driver, "QM3", value).click()
        by_name(driver, "QMO3").send_keys("Scone")
    elif question == 4:
        by_name(driver, "QS4", "4").click()
    elif question == 5:
        by_name(driver, "QS5", "2").click()
    elif question == 6:
        for item, rank in ((1, 2), (2, 1), (3, 4), (4, 3)):
            by_name(driver, "QR6-%d" % item, str(rank)).click()
    elif question == 7:
        for field, text in ((1, "50"), (2, "30"), (3, "20")):
            by_name(driver, "QQ7-%d" % field).send_keys(text)
    elif question == 8:
        by_name(driver, "QT8").send_keys("More seats by the window")
    elif question == 9:
        by_name(driver, "QD9-1", "2").click()
        by_name(driver, "QD9-2", "3").click()


COMMENT = "Lovely place"


def single_screen(driver, base, page, questions):
    driver.get(base + page)
    check(not script_errors(driver), "single-screen page: script errors on load")
    check(driver.find_element(By.NAME, "formOrvaliscope") is not None, "single-screen page: no form")
    for q in range(1, questions + 1):
        answer(driver, q)
    by_name(driver, "Comments").send_keys(COMMENT)
    screenshot(driver, "html_survey_single")
    driver.find_element(By.CSS_SELECTOR, 'input[value="Click Here to Send Information"]').click()
    check(wait_for_posts(1), "single-screen page: nothing was posted")
    check(not script_errors(driver), "single-screen page: script errors")


def multi_screen(driver, base, page, questions, skip_answer, skip_screen):
    screens = questions + 2   # start screen, one screen per question, send screen
    driver.get(base + page)
    check(not script_errors(driver), "multi-screen page: script errors on load")
    check(only_screen(driver, 0, screens), "multi-screen page: the start screen is not the only one shown")
    check(not shown(driver, "control-buttons"), "control buttons shown on the start screen")
    driver.find_element(By.ID, "kvs").click()
    check(only_screen(driver, 1, screens), "Start Survey did not show screen 1")
    check(shown(driver, "control-buttons"), "control buttons hidden on screen 1")
    check(driver.find_element(By.ID, "status").text == "Screen 1 of %d" % questions,
          "status line reads %r" % driver.find_element(By.ID, "status").text)
    driver.find_element(By.ID, "lastQuestion").click()
    check(only_screen(driver, 0, screens), "Previous on screen 1 did not return to the start screen")
    check(not shown(driver, "control-buttons"), "control buttons shown after returning to the start")
    driver.find_element(By.ID, "kvs").click()
    driver.find_element(By.ID, "nextQuestion").click()
    check(only_screen(driver, 2, screens), "Next did not show screen 2")

    # An answer with a skip shows its target's screen at once.
    by_name(driver, "QS2", skip_answer).click()
    check(only_screen(driver, skip_screen, screens), "the skip did not show screen %d" % skip_screen)
    check(shown(driver, "control-buttons"), "control buttons hidden after the skip")
    # Previous steps back by screen number, down to screen 2 again.
    for _ in range(skip_screen - 2):
        driver.find_element(By.ID, "lastQuestion").click()
    check(only_screen(driver, 2, screens), "Previous did not lead back to screen 2")

    for q in range(2, questions + 1):
        check(only_screen(driver, q, screens), "screen %d is not shown for question %d" % (q, q))
        answer(driver, q)
        if q in (4, 9):
            screenshot(driver, "html_survey_multi_screen_%d" % q)
        if q == questions:
            # The comments block replaces the screen and gives it back.
            driver.find_element(By.ID, "showComments").click()
            check(shown(driver, "comments") and not shown(driver, "kv-%d" % q), "Enter Comments did not show them")
            by_name(driver, "Comments").send_keys(COMMENT)
            driver.find_element(By.CSS_SELECTOR, 'input[value="Return to Survey"]').click()
            check(not shown(driver, "comments") and only_screen(driver, q, screens), "Return to Survey failed")
        driver.find_element(By.ID, "nextQuestion").click()
    check(only_screen(driver, questions + 1, screens), "the send screen is not shown after the last question")
    check(not shown(driver, "control-buttons"), "control buttons shown on the send screen")
    send = driver.find_element(By.ID, "kvd")
    send.click()
    check(wait_for_posts(2), "multi-screen page: nothing was posted")
    WebDriverWait(driver, 30).until(lambda d: "Thank you" in d.page_source)
    check(not script_errors(driver), "multi-screen page: script errors")


def main():
    global FOLDER
    parser = argparse.ArgumentParser()
    parser.add_argument("--folder", required=True)
    parser.add_argument("--single", required=True)
    parser.add_argument("--multi", required=True)
    parser.add_argument("--questions", type=int, required=True)
    parser.add_argument("--skip-answer", required=True)
    parser.add_argument("--skip-screen", type=int, required=True)
    parser.add_argument("--chromium", default="/usr/bin/chromium")
    parser.add_argument("--chromedriver", default="/usr/bin/chromedriver")
    parser.add_argument("--screenshots", default="")
    args = parser.parse_args()
    FOLDER = args.folder
    global SHOTS
    SHOTS = args.screenshots

    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    base = "http://127.0.0.1:%d/" % server.server_address[1]

    profile = tempfile.mkdtemp(prefix="html-survey-profile-")
    options = Options()
    options.binary_location = args.chromium
    for flag in ("--headless", "--no-sandbox", "--window-size=1024,900", "--disable-gpu", "--disable-quic", "--no-first-run",
                 "--disable-background-networking", "--disable-component-update", "--disable-sync",
                 "--user-data-dir=" + profile):
        options.add_argument(flag)
    options.set_capability("goog:loggingPrefs", {"browser": "ALL"})
    driver = webdriver.Chrome(service=Service(executable_path=args.chromedriver), options=options)
    try:
        single_screen(driver, base, args.single, args.questions)
        multi_screen(driver, base, args.multi, args.questions, args.skip_answer, args.skip_screen)
    except Exception as error:  # a missing element or a browser failure is a failed check too
        FAILURES.append("%s: %s" % (type(error).__name__, error))
    finally:
        driver.quit()
        server.shutdown()
        shutil.rmtree(profile, ignore_errors=True)
    for failure in FAILURES:
        print("FAILED: " + failure)
    return 1 if FAILURES else 0


if __name__ == "__main__":
    sys.exit(main())
