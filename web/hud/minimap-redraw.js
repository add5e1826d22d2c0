/**
 * Whether the minimap paints this frame: in full, only the player's arrow over the kept base
 * picture, or not at all. It keeps the numbers it last painted.
 *
 * @typedef {object} MinimapView
 * @property {number} width canvas width in CSS pixels
 * @property {number} height
 * @property {number} size the size factor
 * @property {number} ratio device pixel ratio
 * @property {number} zoom
 * @property {boolean} rotate turning with the player
 * @property {number} image version of the map picture
 * @property {number} palette version of the palette
 * @typedef {{ x: number, y: number, yaw: number, orb: number }} MinimapSelf
 * @typedef {'full' | 'arrow' | 'none'} MinimapPaint
 */

const SCENE_MS = 50;
const SELF_MS = 150;
const DEGREE = Math.PI / 180;

export class MinimapRedraw {
  #drawn = false;
  #view = { width: 0, height: 0, size: 0, ratio: 0, zoom: 0, rotate: false, image: -1, palette: -1 };
  #x = 0;
  #y = 0;
  #yaw = 0;
  #orb = 0;
  #qx = 0;
  #qy = 0;
  #qyaw = 0;
  #scene = 0;
  #paintedAt = -Infinity;

  /**
   * @param {MinimapView} view
   * @param {MinimapSelf} me
   * @param {number} scene a number that changes when anything else drawn changes
   * @param {number} now
   * @returns {MinimapPaint}
   */
  decide(view, me, scene, now) {
    if (!this.#drawn || this.#viewChanged(view)) return 'full';
    const qx = this.#pixel(me.x, view);
    const qy = this.#pixel(me.y, view);
    const qyaw = Math.round(me.yaw / headingStep(view));
    const since = now - this.#paintedAt;
    const moved = qx !== this.#qx || qy !== this.#qy;
    if (view.rotate) {
      const selfChanged = me.x !== this.#x || me.y !== this.#y || me.yaw !== this.#yaw || me.orb !== this.#orb;
      if (scene !== this.#scene) return moved || qyaw !== this.#qyaw || since >= SCENE_MS ? 'full' : 'none';
      if (selfChanged) return moved || qyaw !== this.#qyaw || since >= SELF_MS ? 'full' : 'none';
      return 'none';
    }
    const placeChanged = me.x !== this.#x || me.y !== this.#y;
    if (scene !== this.#scene) return moved || since >= SCENE_MS ? 'full' : 'none';
    if (placeChanged) return moved || since >= SELF_MS ? 'full' : 'none';
    if (me.yaw !== this.#yaw || me.orb !== this.#orb) {
      return qyaw !== this.#qyaw || me.orb !== this.#orb || since >= SELF_MS ? 'arrow' : 'none';
    }
    return 'none';
  }

  /**
   * Keeps the numbers of a paint that succeeded.
   * @param {MinimapPaint} paint
   * @param {MinimapView} view
   * @param {MinimapSelf} me
   * @param {number} scene
   * @param {number} now
   */
  painted(paint, view, me, scene, now) {
    if (paint === 'none') return;
    if (paint === 'full') {
      this.#drawn = true;
      Object.assign(this.#view, view);
      this.#x = me.x;
      this.#y = me.y;
      this.#qx = this.#pixel(me.x, view);
      this.#qy = this.#pixel(me.y, view);
      this.#scene = scene;
    }
    this.#yaw = me.yaw;
    this.#orb = me.orb;
    this.#qyaw = Math.round(me.yaw / headingStep(view));
    this.#paintedAt = now;
  }

  /** A paint that failed: the next frame paints in full. */
  failed() {
    this.#drawn = false;
  }

  /** @param {MinimapView} view */
  #viewChanged(view) {
    const kept = this.#view;
    return view.width !== kept.width || view.height !== kept.height || view.size !== kept.size || view.ratio !== kept.ratio
      || view.zoom !== kept.zoom || view.rotate !== kept.rotate || view.image !== kept.image || view.palette !== kept.palette;
  }

  /**
   * A world coordinate in whole canvas pixels.
   * @param {number} world
   * @param {MinimapView} view
   */
  #pixel(world, view) {
    return Math.round(((world * 3) / 64) * view.zoom * view.ratio);
  }
}

/**
 * The heading step that moves the canvas corner by about a pixel, at most a degree.
 * @param {MinimapView} view
 */
export function headingStep(view) {
  const halfDiagonal = Math.hypot(view.width, view.height) / 2;
  return Math.min(DEGREE, 1 / Math.max(1, halfDiagonal * view.ratio));
}
