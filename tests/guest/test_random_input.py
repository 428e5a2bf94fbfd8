"""Random keys and pointer input on real firmware: setup still answers afterwards. SOAK_SEED picks another sequence."""

import os
import random

from tools.guest.guest import GuestError
from tools.guest.setup_screens import enter_setup

EVENTS = 300
# Setup is asked for again this often if a random key has left it, as a person would press DEL at the next POST.
CHECK_INTERVAL = 20
SEED = int(os.environ.get("SOAK_SEED", "1"))
KEYS = ["up", "down", "left", "right", "home", "end", "pgup", "pgdn", "tab", "shift-tab", "ret", "esc", "spc",
        "backspace", "minus", "shift-equal", "kp_add", "kp_subtract", *(f"f{number}" for number in range(1, 13)),
        *"abcdefghijklmnopqrstuvwxyz0123456789"]
WIDTH, HEIGHT = 1024, 768
ATTEMPTS = 4
ANSWER_TIME = 10.0
# A painted page has far more colours than a blank or a one-colour screen.
FEW_COLOURS = 16


def started_count(guest) -> int:
    return guest.log.count("Setup: started")


def in_setup(guest, resets: int) -> bool:
    return guest.reset_count() == resets and started_count(guest) > guest.log.count("Setup: ended")


def enter_again(guest) -> None:
    before = started_count(guest)
    guest.wait_until(lambda: started_count(guest) > before or guest.press("delete"), "setup to start again")
    guest.wait_until(lambda: guest.log.count("Setup: ready") >= started_count(guest), "setup to be ready")


def send_random_event(guest, rng: random.Random) -> None:
    anywhere = (rng.randrange(WIDTH), rng.randrange(HEIGHT))
    kind = rng.randrange(10)
    if kind < 6:
        guest.press(rng.choice(KEYS))
    elif kind < 8:
        guest.click(*anywhere, button=rng.choice(["left", "left", "left", "right"]))
    elif kind == 8:
        guest.drag(anywhere, (rng.randrange(WIDTH), rng.randrange(HEIGHT)))
    else:
        guest.click(*anywhere, button=rng.choice(["wheel-up", "wheel-down"]))


def test_setup_answers_after_random_keys_and_pointer_input(guest):
    print(f"seed {SEED}")
    rng = random.Random(SEED)
    enter_setup(guest)
    resets = guest.reset_count()
    for index in range(EVENTS):
        if index % CHECK_INTERVAL == 0 and not in_setup(guest, resets):
            enter_again(guest)
            resets = guest.reset_count()
        send_random_event(guest, rng)

    if not in_setup(guest, resets):
        enter_again(guest)
    assert answers_f5(guest), "setup does not answer F5"
    assert guest.screenshot().getcolors(FEW_COLOURS) is None, "the screen is blank"
    guest.press("esc")


def answers_f5(guest) -> bool:
    """F5 asks for the defaults in either mode, once any dialog that is open has been closed with Esc. The simple
    mode's fans turn, so the screen never comes to rest."""
    def asked() -> int:
        return guest.log.count("Setup: dialog Load Optimized Defaults\n")

    for _ in range(ATTEMPTS):
        before = asked()
        guest.press("f5")
        try:
            guest.wait_until(lambda: asked() > before, "the question for the defaults", ANSWER_TIME)
            return True
        except GuestError:
            guest.press("esc")
    return False
