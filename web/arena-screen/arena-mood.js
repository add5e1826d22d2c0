import { LightFlicker, MOOD_HALLOWEEN, MOOD_NIGHT, MOOD_NORMAL } from '../arena/index.js';
import { hudSettings } from '../hud/hud-settings.js';
import { prefersReducedMotion } from '../hud/page-clock.js';
import { arenaMoodSpots } from '../render/index.js';

/**
 * The arena's mood each frame: the light the server set (night or the Halloween blackout)
 * while it lasts, faded in and out by the page's `LightFlicker`, lighter and still while
 * "Reduce darkness effects" is on (read every 250 ms, so a change shows at once), and handed
 * to the lighting and the renderers only when the code changes.
 * @typedef {object} MoodParts
 * @property {any} session the game client, with its `arenaFx`
 * @property {any} record the loaded arena, with its lighting
 * @property {(code: number) => void} apply gives the renderers the mood code
 * @property {Pick<import('../hud/hud-settings.js').HudSettings, 'on'>} [settings]
 * @property {() => boolean} [reducedMotion]
 */

const READ_EVERY_MS = 250;

export class ArenaMood {
  code = MOOD_NORMAL;
  readAt = -Infinity;

  /** @param {MoodParts} parts */
  constructor({ session, record, apply, settings = hudSettings, reducedMotion = prefersReducedMotion }) {
    this.session = session;
    this.apply = apply;
    this.settings = settings;
    this.reducedMotion = reducedMotion;
    this.flicker = new LightFlicker();
    if (record.lighting?.setMoodSpots && record.grid && record.world) {
      const { spots, seed } = arenaMoodSpots(record);
      record.lighting.setMoodSpots(spots, seed);
    }
  }

  /** The mode the server's light asks for now. */
  wanted() {
    const fx = this.session.arenaFx;
    const clock = this.session.now?.() ?? Date.now();
    if (!fx || clock >= fx.lightUntil) return MOOD_NORMAL;
    return fx.light === MOOD_NIGHT || fx.light === MOOD_HALLOWEEN ? fx.light : MOOD_NORMAL;
  }

  /** @param {number} now page milliseconds */
  frame(now) {
    if (now - this.readAt >= READ_EVERY_MS || now < this.readAt) {
      this.readAt = now;
      this.flicker.reduce = this.settings.on('view.reduceDark');
      this.flicker.reducedMotion = this.reducedMotion();
    }
    const code = this.flicker.update(this.wanted(), now);
    if (code === this.code) return;
    this.code = code;
    this.apply(code);
  }
}
