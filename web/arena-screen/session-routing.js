/**
 * The session's event callbacks while the arena screen runs: the screen's own are put in
 * place of the session's at start, and the saved ones come back at `restore`. A handler that
 * throws is reported and the next event is dispatched as usual.
 *
 * @typedef {{ events: Record<string, ((...args: any[]) => any) | undefined> }} EventSession
 */

export class SessionRouting {
  /** @type {Map<string, ((...args: any[]) => any) | undefined>} the session's own, by name */
  #saved = new Map();
  /** @type {Map<string, (...args: any[]) => any>} */
  #installed = new Map();
  restored = false;

  /**
   * @param {EventSession} session
   * @param {(name: string, error: unknown) => void} [report]
   */
  constructor(session, report = (name, error) => console.error(`arena event ${name}:`, error)) {
    this.session = session;
    this.report = report;
  }

  /**
   * Takes over the named callbacks.
   * @param {Record<string, (...args: any[]) => any>} handlers
   */
  install(handlers) {
    const { events } = this.session;
    for (const [name, handler] of Object.entries(handlers)) {
      if (!this.#saved.has(name)) this.#saved.set(name, Object.hasOwn(events, name) ? events[name] : undefined);
      const guarded = (/** @type {any[]} */ ...args) => {
        try {
          return handler(...args);
        } catch (error) {
          this.report(name, error);
          return undefined;
        }
      };
      this.#installed.set(name, guarded);
      events[name] = guarded;
    }
  }

  /** Gives every saved callback back; a callback replaced since by someone else is left alone. */
  restore() {
    if (this.restored) return;
    this.restored = true;
    const { events } = this.session;
    for (const [name, saved] of this.#saved) {
      if (events[name] !== this.#installed.get(name)) continue;
      if (saved === undefined) delete events[name];
      else events[name] = saved;
    }
    this.#saved.clear();
    this.#installed.clear();
  }
}
