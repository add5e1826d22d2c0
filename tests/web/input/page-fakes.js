// A window and a document that the tests drive by hand.

export class FakeDocument extends EventTarget {
  focused = true;
  visibilityState = 'visible';
  pointerLockElement = null;
  fullscreenElement = null;

  hasFocus() {
    return this.focused;
  }

  /** @param {Partial<FakeDocument>} changes @param {string} type */
  change(changes, type) {
    Object.assign(this, changes);
    this.dispatchEvent(new Event(type));
  }
}

export class FakeWindow extends EventTarget {
  /** @param {import('../session/fake-clock.js').FakeClock} clock */
  constructor(clock) {
    super();
    this.setInterval = clock.setInterval.bind(clock);
    this.clearInterval = clock.clearInterval.bind(clock);
  }

  /** Counts the listeners of a type, to see that `dispose` removed them. */
  addEventListener(type, listener, options) {
    this.listening = (this.listening ?? 0) + 1;
    super.addEventListener(type, listener, options);
  }

  removeEventListener(type, listener, options) {
    this.listening -= 1;
    super.removeEventListener(type, listener, options);
  }
}

/**
 * A key event; `down` lists the modifier names it reports as held, or is null for an event
 * without `getModifierState`.
 * @param {'keydown' | 'keyup'} type
 * @param {string} code
 * @param {{ down?: string[] | null, repeat?: boolean }} [more]
 */
export function keyEvent(type, code, { down = [], repeat = false } = {}) {
  const event = new Event(type);
  Object.assign(event, { code, repeat });
  if (down !== null) event.getModifierState = (name) => down.includes(name);
  return event;
}
