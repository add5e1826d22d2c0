/**
 * A dynamics compressor with its settings.
 * @param {BaseAudioContext} context
 * @param {{ threshold: number, knee: number, ratio: number, attack: number, release: number }} settings
 */
export function compressor(context, { threshold, knee, ratio, attack, release }) {
  const node = context.createDynamicsCompressor();
  node.threshold.value = threshold;
  node.knee.value = knee;
  node.ratio.value = ratio;
  node.attack.value = attack;
  node.release.value = release;
  return node;
}
