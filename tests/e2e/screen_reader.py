# SPDX-License-Identifier: GPL-3.0-or-later
# The window as a screen reader meets it: a client of the accessibility bus,
# as Orca is, reading the tree, pressing the buttons, writing into the boxes
# and listening to what the program says.
# Usage: screen_reader.py SCENARIO PID (run by tst_screen_reader.sh).

import subprocess
import sys
import time
import warnings

import gi

gi.require_version('Atspi', '2.0')
from gi.repository import Atspi, GLib  # noqa: E402

# libatspi 2.46 calls its interface getters deprecated; they are what it has.
warnings.simplefilter('ignore', DeprecationWarning)

TITLE = 'Сетковид'
DESCRIPTION = ('Упражнение: назовите координаты отмеченных вершин дома, '
               'и по вашим ответам получится рисунок.')
INSTRUCTION = 'Чтобы получить рисунок, правильно укажите координаты выделенной точки'
RANGE_MESSAGE = 'Модули координат не должны быть больше 8.'
NUMBER_MESSAGE = 'Координаты должны быть числами.'
VERTICES = [(-7, 1), (5, -6), (-3, 0), (0, -6), (-4, -1), (-6, -4), (4, -4), (2, -1),
            (-5, 3), (5, 1), (3, 3)]
# The edges that the Next bringing the exercise to point n draws, as heard.
EDGES_AT = {3: ['стены'], 5: ['дверь'], 7: ['левое окно'], 9: ['правое окно'],
            10: ['левый скат крыши'], 12: ['правый скат крыши', 'конёк крыши']}

failures = 0


def check(holds, what):
    global failures
    if holds:
        print('ok:', what)
    else:
        failures += 1
        print('FAIL:', what, file=sys.stderr)


def pump(seconds=0.0):
    """Handles the bus's events for `seconds` (at least once)."""
    context = GLib.MainContext.default()
    end = time.monotonic() + seconds
    while True:
        while context.iteration(False):
            pass
        if time.monotonic() >= end:
            return
        time.sleep(0.01)


def wait_for(condition, seconds=5.0):
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        pump()
        value = condition()
        if value:
            return value
        time.sleep(0.02)
    return None


def application(pid):
    def found():
        desktop = Atspi.get_desktop(0)
        for i in range(desktop.get_child_count()):
            app = desktop.get_child_at_index(i)
            if app is not None and app.get_process_id() == pid and app.get_child_count() > 0:
                return app
        return None
    app = wait_for(found, 15)
    if app is None:
        print('FAIL: the program is not on the accessibility bus', file=sys.stderr)
        sys.exit(1)
    return app


# The roles by their values: the names libatspi gives them change between
# its versions (a push button is a "button" from 2.50 on).
ROLES = {Atspi.Role.PUSH_BUTTON: 'push button', Atspi.Role.LABEL: 'label', Atspi.Role.TEXT: 'text',
         Atspi.Role.IMAGE: 'image', Atspi.Role.FRAME: 'frame', Atspi.Role.ALERT: 'alert',
         Atspi.Role.NOTIFICATION: 'notification'}


def role_of(node):
    role = node.get_role()
    return ROLES.get(role, role.value_nick)


def children(node):
    """The children still there; one that went away in between is left out."""
    found = (node.get_child_at_index(i) for i in range(node.get_child_count()))
    return [child for child in found if child is not None]


def find(node, role, name=None):
    """The first object below `node` (itself included) of that role and name;
    objects that go away while they are looked at are passed over."""
    try:
        if role_of(node) == role and (name is None or node.get_name() == name):
            return node
        below = children(node)
    except GLib.Error:
        return None
    for child in below:
        hit = find(child, role, name)
        if hit is not None:
            return hit
    return None


def relations(node):
    found = []
    for relation in node.get_relation_set():
        kind = relation.get_relation_type().value_nick
        if kind in ('label-for', 'labelled-by'):
            targets = [relation.get_target(i).get_name() for i in range(relation.get_n_targets())]
            found.append((kind, targets))
    return found


def press(node):
    action = node.get_action_iface()
    names = [action.get_action_name(i) for i in range(action.get_n_actions())]
    action.do_action(names.index('Press'))


def text_of(node):
    return Atspi.Text.get_text(node, 0, Atspi.Text.get_character_count(node))


class Listener:
    """What a screen reader would be told: announcements, and the order of a
    box's focus, caret and selection events."""

    def __init__(self):
        self.heard = []
        self.events = []
        self._listener = Atspi.EventListener.new(self._on_event)
        for kind in ('object:state-changed:showing', 'object:announcement',
                     'object:state-changed:focused', 'object:text-caret-moved',
                     'object:text-selection-changed'):
            self._listener.register(kind)

    def _on_event(self, event):
        try:
            role = role_of(event.source)
            name = event.source.get_name()
        except (GLib.Error, AttributeError):  # gone by now, or no source at all
            return
        if event.type == 'object:announcement':
            self.heard.append(str(event.any_data))
        elif event.type == 'object:state-changed:showing':
            if role == 'notification' and event.detail1 == 1:
                self.heard.append(name)
        else:
            self.events.append((event.type, event.detail1, role, name))


def tree_as_a_reader_sees_it(app):
    frame = children(app)[0]
    check((role_of(frame), frame.get_name(), frame.get_description())
          == ('frame', TITLE, DESCRIPTION), 'the window is a frame named Сетковид, with what it is for')
    expected = [
        # role, name, description, relations, focusable
        ('push button', 'Начало', '', [], True),
        ('push button', 'Дальше', '', [], True),
        ('push button', 'Выход', '', [], True),
        ('push button', 'Принять ответ', '', [], True),
        ('label', 'х =', '', [('label-for', ['Координата x'])], False),
        ('label', 'у =', '', [('label-for', ['Координата y'])], False),
        ('text', 'Координата x', '', [('labelled-by', ['х ='])], True),
        ('text', 'Координата y', '', [('labelled-by', ['у ='])], True),
        ('image', 'Образец', 'Дом на координатной сетке. Нажмите «Начало».', [], True),
        ('image', 'Ответ', 'Ответов нет.', [], True),
        ('label', INSTRUCTION, '', [], False),
    ]
    seen = [(role_of(c), c.get_name(), c.get_description(), relations(c),
             c.get_state_set().contains(Atspi.StateType.FOCUSABLE)) for c in children(frame)]
    for want, got in zip(expected, seen):
        check(got == want, 'control %s: %s' % (want[1], got))
    check(len(seen) == len(expected), 'the window holds %d controls: %d' % (len(expected), len(seen)))
    boxes = [c for c in children(frame) if role_of(c) == 'text']
    check(all('EditableText' in c.get_interfaces() for c in boxes), 'the boxes can be written into')


def answer(frame, x, y):
    frame_boxes = [c for c in children(frame) if role_of(c) == 'text']
    for box, value in zip(frame_boxes, (x, y)):
        box.get_editable_text_iface().set_text_contents(value)


def message_after(app, button):
    """Presses `button`, waits for the message box, closes it by its button
    and gives its text."""
    press(button)
    alert = wait_for(lambda: find(app, 'alert'))
    if alert is None:
        return None
    text = ' '.join(c.get_name() for c in children(alert) if role_of(c) == 'label')
    press(find(alert, 'push button'))
    wait_for(lambda: find(app, 'alert') is None)
    return text


def whole_exercise_through_the_reader(app):
    frame = children(app)[0]
    start, next_, accept = (find(frame, 'push button', n) for n in ('Начало', 'Дальше', 'Принять ответ'))
    target, drawing = find(frame, 'image', 'Образец'), find(frame, 'image', 'Ответ')
    listener = Listener()
    pump(0.2)

    def after(button, wanted):
        count = len(listener.heard)
        press(button)
        if wanted is not None:
            heard = wait_for(lambda: listener.heard[count:])
            check(heard == [wanted], 'heard %r: %r' % (wanted, heard))

    def answer_description(n, point):
        edges = [e for at in sorted(EDGES_AT) if at <= point for e in EDGES_AT[at]]
        return 'Отмечено ответов: %d.' % n + (' Нарисованы: %s.' % ', '.join(edges) if edges else '')

    expected = []

    def expect(text):
        expected.append(text)
        return text

    after(start, expect('Отмечена точка 1 из 11.'))
    for point, (x, y) in enumerate(VERTICES, start=1):
        if point == 2:
            # A wrong answer is told by the message box alone; nothing changed.
            answer(frame, '9', str(y))
            check(message_after(app, accept) == RANGE_MESSAGE, 'the range message is an alert')
            answer(frame, 'пять', str(y))
            check(message_after(app, accept) == NUMBER_MESSAGE, 'the not-a-number message is an alert')
        answer(frame, str(x), str(y))
        after(accept, expect(answer_description(point, point)))
        if point == 4:
            after(accept, None)  # a second answer at the same point changes nothing
        line = ('Дом на координатной сетке. Все точки пройдены.' if point == 11
                else 'Отмечена точка %d из 11.' % (point + 1))
        if point + 1 in EDGES_AT:
            line += ' ' + answer_description(point, point + 1)
        after(next_, expect(line))
    pump(0.5)
    check(listener.heard == expected, 'everything heard, and nothing more: %d lines' % len(listener.heard))
    check(target.get_description() == 'Дом на координатной сетке. Все точки пройдены.', 'the house is done')
    check(drawing.get_description() == answer_description(11, 12), 'the drawing: %s' % drawing.get_description())


def first_tab_into_a_box_is_spoken(app):
    frame = children(app)[0]
    accept = find(frame, 'push button', 'Принять ответ')
    boxes = [c for c in children(frame) if role_of(c) == 'text']
    boxes[0].get_editable_text_iface().set_text_contents('-7')
    accept.get_component_iface().grab_focus()
    wait_for(lambda: accept.get_state_set().contains(Atspi.StateType.FOCUSED))
    listener = Listener()
    pump(0.2)
    for box, name, text in ((boxes[0], 'Координата x', '-7'), (boxes[1], 'Координата y', '')):
        del listener.events[:]
        subprocess.run(['xdotool', 'key', 'Tab'], check=True)
        wait_for(lambda: box.get_state_set().contains(Atspi.StateType.FOCUSED))
        pump(0.3)
        about = [(kind, detail) for kind, detail, role, n in listener.events if n == name]
        # A caret or selection event first is taken for the focus change,
        # and the reader then says nothing of the box.
        check(about[:1] == [('object:state-changed:focused', 1)],
              '%s: the focus is told before the caret and the selection: %s' % (name, about))
        check((box.get_name(), text_of(box)) == (name, text), '%s reads as its name and text' % name)


def main():
    scenario, pid = sys.argv[1], int(sys.argv[2])
    app = application(pid)
    globals()[scenario](app)
    return 1 if failures else 0


if __name__ == '__main__':
    sys.exit(main())
