/**
 * A character's body shown from its entry in the game's image list, for portraits and
 * statues: measured once over every facing and walk frame and sized to the tight box around
 * them; it walks every 160 ms and turns every 420 ms while asked to. A preview on the page
 * redraws on its own 80 ms timer while it moves; one drawn into the Classic canvas takes its
 * frame from the clock it is drawn with.
 *
 * The character art comes through `BodyFrames`: the game's own image list through
 * `gameImageFrames`, or art that also offers the look art and the experimental character
 * sprites; without one the preview draws nothing.
 *
 * @typedef {{ image: CanvasImageSource, x: number, y: number, w: number, h: number }} BodyFrame x and y from the body's anchor
 * @typedef {{ walkFrames: number, declaredHeight: number, frame: (direction: number, index: number) => BodyFrame | null }} BodyArt
 * @typedef {{ art: (image: string, look: string, sprites: boolean) => Promise<BodyArt | null> }} BodyFrames
 */

export const DIRECTIONS = 12;
const TURN = 4096;
const WALK_MS = 160;
const TURN_STEP_MS = 420;
const TIMER_MS = 80;

/** The facing of direction d in angle units (a full turn is 4096). @param {number} d */
export const directionAngle = (d) => (d * TURN) / DIRECTIONS;

/** @param {BodyArt} art */
export function measureBody(art) {
  let box = null;
  for (let d = 0; d < DIRECTIONS; d++) {
    for (let i = 0; i < Math.max(1, art.walkFrames); i++) {
      const frame = art.frame(d, i);
      if (!frame) continue;
      const x1 = frame.x + frame.w;
      const y1 = frame.y + frame.h;
      box = box ? { x0: Math.min(box.x0, frame.x), y0: Math.min(box.y0, frame.y), x1: Math.max(box.x1, x1), y1: Math.max(box.y1, y1) } : { x0: frame.x, y0: frame.y, x1, y1 };
    }
  }
  return box;
}

/** @type {Map<string, Promise<{ art: BodyArt, box: { x0: number, y0: number, x1: number, y1: number } } | null>>} */
const measured = new Map();

export class BodyPreview {
  /**
   * @param {{ frames: BodyFrames | null, image: string, look?: string, sprites?: boolean, label: string, scale?: number,
   *   walk?: boolean, now?: () => number, touch?: boolean }} options
   */
  constructor({ frames, image, look = '', sprites = false, label, scale = 1, walk = false, now = () => performance.now(), touch = false }) {
    this.canvas = document.createElement('canvas');
    this.canvas.className = 'body-preview';
    this.canvas.setAttribute('role', 'img');
    this.canvas.setAttribute('aria-label', label);
    this.canvas.width = 1;
    this.canvas.height = 1;
    this.scale = scale;
    this.walk = walk;
    this.turning = false;
    this.now = now;
    this.started = now();
    this.direction = 0;
    this.turnedAt = this.started;
    this.timer = 0;
    /** @type {{ art: BodyArt, box: { x0: number, y0: number, x1: number, y1: number } } | null} */
    this.body = null;
    const key = `${image}|${look}|${sprites ? 1 : 0}`;
    let body = measured.get(key);
    if (!body && frames) {
      body = frames.art(image, look, sprites).then((art) => {
        const box = art ? measureBody(art) : null;
        return art && box ? { art, box } : null;
      });
      measured.set(key, body);
      body.catch(() => measured.delete(key));
    }
    body?.then((ready) => {
      this.body = ready;
      if (ready) this.#size();
      this.#draw();
      this.#tick();
    }, () => {});
    if (touch) this.canvas.addEventListener('click', () => this.setTurning(!this.turning));
    else {
      this.canvas.addEventListener('pointerenter', () => this.setTurning(true));
      this.canvas.addEventListener('pointerleave', () => this.setTurning(false));
    }
  }

  #size() {
    const body = /** @type {NonNullable<BodyPreview['body']>} */ (this.body);
    const w = body.box.x1 - body.box.x0;
    const h = body.box.y1 - body.box.y0;
    const first = body.art.frame(0, 0);
    const density = Math.max(1, first && body.art.declaredHeight > 0 ? first.h / body.art.declaredHeight : 1);
    this.canvas.width = Math.max(1, Math.ceil(w));
    this.canvas.height = Math.max(1, Math.ceil(h));
    this.canvas.style.width = `${(w * this.scale) / density}px`;
    this.canvas.style.height = `${(h * this.scale) / density}px`;
  }

  /** @param {boolean} on */
  setTurning(on) {
    if (on === this.turning) return;
    this.turning = on;
    this.turnedAt = this.now();
    this.#tick();
  }

  /** Direction and walk frame at a time. @param {number} now */
  pose(now) {
    const frames = Math.max(1, this.body?.art.walkFrames ?? 1);
    const frame = this.walk ? Math.floor((now - this.started) / WALK_MS) % frames : 0;
    const direction = this.turning ? (this.direction + Math.floor((now - this.turnedAt) / TURN_STEP_MS)) % DIRECTIONS : this.direction;
    return { direction, frame };
  }

  #tick() {
    if (this.timer || !(this.walk || this.turning) || !this.body) return;
    this.timer = window.setTimeout(() => {
      this.timer = 0;
      if (!this.canvas.isConnected) return;
      this.#draw();
      this.#tick();
    }, TIMER_MS);
  }

  #draw() {
    const ctx = this.canvas.getContext('2d');
    if (!ctx) return;
    ctx.clearRect(0, 0, this.canvas.width, this.canvas.height);
    if (this.body) this.#paint(ctx, 0, 0, this.pose(this.now()), 1);
  }

  /**
   * @param {CanvasRenderingContext2D} ctx @param {number} x @param {number} y
   * @param {{ direction: number, frame: number }} pose @param {number} scale
   */
  #paint(ctx, x, y, pose, scale) {
    const body = /** @type {NonNullable<BodyPreview['body']>} */ (this.body);
    const frame = body.art.frame(pose.direction, pose.frame);
    if (!frame) return;
    ctx.drawImage(frame.image, x + (frame.x - body.box.x0) * scale, y + (frame.y - body.box.y0) * scale, frame.w * scale, frame.h * scale);
  }

  /**
   * Draws the body into another canvas (the Classic picture) at the pose of `now`.
   * @param {CanvasRenderingContext2D} ctx @param {number} x @param {number} y @param {number} now @param {number} [scale]
   */
  drawInto(ctx, x, y, now, scale = 1) {
    if (this.body) this.#paint(ctx, x, y, this.pose(now), scale);
  }

  dispose() {
    if (this.timer) clearTimeout(this.timer);
    this.timer = 0;
    this.canvas.remove();
  }
}
